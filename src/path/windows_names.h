// What Windows refuses in a file name, on every platform: extraction on
// Windows refuses such a member, and `bcdtool test` elsewhere warns of it,
// since the games are Windows games.
#pragma once

#include <string_view>

namespace bcd {

// A character no Windows file name may hold: a control character, or one of
// < > : " / \ | ? *.
bool is_refused_in_windows_names(char32_t c);

// Whether Windows refuses `part`, one part of a member's path (Shift_JIS)
// that member_path() let through: a character above, or bytes that are no
// character of code page 932 (a lone lead byte, an unassigned code).
bool windows_refuses_part(std::string_view part);

}  // namespace bcd
