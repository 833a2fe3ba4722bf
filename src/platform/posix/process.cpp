/*
 * Supplies process facts for POSIX systems: the program's own path, the arguments after the
 * program name, and the fixed conventions of this platform, which are UTF-8 text, '/' separators
 * and no slash-started options.
 */
#include "platform/process.h"

#include <unistd.h>

#include <vector>

namespace bcd::platform {

std::string program_path(const char* argv0) {
  std::vector<char> buffer(256);
  for (;;) {
    // readlink does not add a terminator and cuts long targets short. A result that fills the
    // buffer may be cut, so the buffer doubles, from 256 to 512 and so on.
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return argv0 ? argv0 : "";
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::vector<std::string> arguments(int argc, char** argv) {
  std::vector<std::string> args;
  // The loop starts at 1, leaving out argv[0], the program's own name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

bool native_text_is_shift_jis() {
  return false;
}

bool slash_starts_option() {
  return false;
}

char shown_separator() {
  return '/';
}

bool is_native_separator(char c) {
  return c == '/';
}

}  // namespace bcd::platform
