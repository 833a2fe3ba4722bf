#include "platform/user_language.h"

#include <cstdlib>

namespace bcd::platform {

std::optional<std::string> environment_value(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> user_language() {
  // The order in which the C library itself picks the messages' locale.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (std::optional<std::string> value = environment_value(name)) return value;
  }
  return std::nullopt;
}

}  // namespace bcd::platform
