// Names as Windows sees them.
//
// The bytes of a name (Shift_JIS from a list, or native) are decoded by the
// ANSI code page, as the A functions would decode them, so that the trail
// byte 0x5C of a double-byte character is no separator; the W functions then
// take the result.
#pragma once

#include <string>
#include <string_view>

namespace bcd::platform::win32 {

std::wstring system_name(std::string_view bytes);

}  // namespace bcd::platform::win32
