// Whether a relative path leads above the directory it starts from.
#pragma once

#include <string_view>

namespace bcd {

// Walks the components of `path` (Shift_JIS; slash and backslash separate,
// never the trail byte 0x5C of a double-byte character) and tells whether a
// ".." takes it above where it started. A component of dots and trailing
// blanks only counts as ".." when it has two dots or more, since Windows
// drops trailing dots and blanks. Links are not looked at: a link inside the
// start directory is the user's own.
bool climbs_above_start(std::string_view path);

}  // namespace bcd
