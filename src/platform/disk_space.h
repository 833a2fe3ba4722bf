// Room left on the volume of a folder: a change that cannot fit is refused
// before its first byte is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bcd::platform {

// The bytes this user may still write on the volume of the folder `path`
// (native); nothing when the system cannot tell.
std::optional<std::uint64_t> free_space(std::string_view path);

}  // namespace bcd::platform
