// The reason a system call gave for failing, to carry into the message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bcd::platform {

// errno on POSIX, GetLastError() on Windows; 0: no reason known.
struct SystemError {
  std::uint32_t code = 0;
};

// The reason of the calling thread's last failed system call: taken right
// where a call of the platform layer failed, before anything else runs.
SystemError last_system_error();

// The system's words for `error` in the language `language` ("en", "ja")
// where the system has them, in its own language otherwise (UTF-8, one line,
// without a closing full stop). Empty for no reason.
std::string system_error_text(SystemError error, std::string_view language);

}  // namespace bcd::platform
