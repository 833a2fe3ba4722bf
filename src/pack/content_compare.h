// Whether a file in the folder still holds a record's original bytes.
#pragma once

#include <cstdint>

#include "platform/file.h"

namespace bcd {

// Whether `size` bytes at `a_offset` of `a` equal those at `b_offset` of
// `b`; false also when either is shorter or cannot be read.
bool same_bytes(platform::InputFile& a, std::int64_t a_offset, platform::InputFile& b,
                std::int64_t b_offset, std::int64_t size);

}  // namespace bcd
