// The process's two converters between CP932 and UTF-8, shared by file names
// and terminal text.
//
// The C library reads its table of converters once per process, on the
// first iconv_open; a first attempt made while no descriptor is free leaves
// every later one failing too. So both are opened at the program's start
// (prepare_text_conversion) and kept for the whole run; one that failed is
// opened again on its next use.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace bcd::platform::posix {

enum class Direction { cp932_to_utf8, utf8_to_cp932 };

// `in` converted as a whole; nothing when some byte sequence has no
// counterpart, or when the converter cannot be opened even now.
std::optional<std::string> converted(Direction direction, std::string_view in);

}  // namespace bcd::platform::posix
