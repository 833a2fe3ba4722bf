// The path of a file in an output directory, as Windows takes it.
#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace bcd::platform::win32 {

// The directory's name and the names of its files are held as UTF-8 of the
// names as stored, and joined in UTF-16.
std::wstring output_path(const OutputDirectory& dir, std::string_view name);

}  // namespace bcd::platform::win32
