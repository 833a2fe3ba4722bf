// How a native piece (UTF-8 on POSIX: the command line, names found on disk)
// reads in the classic Shift_JIS stream that bcdunpack and bcdpack write
// when redirected: converted to code page 932, so that a log reads the same
// as the Windows tool's and `iconv -f CP932` takes it whole. A character
// with no code there, or bytes that are no valid UTF-8, show as \xNN.
#pragma once

#include <string>
#include <string_view>

namespace bcd::platform::posix {

void append_as_shift_jis(std::string& out, std::string_view native);

}  // namespace bcd::platform::posix
