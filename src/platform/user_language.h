// What the user set for the language of a program's messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bcd::platform {

// The value of the environment variable `name` (UTF-8), or none when it is
// not set or empty.
std::optional<std::string> environment_value(std::string_view name);

// The user's language as the system keeps it: on POSIX the first of LC_ALL,
// LC_MESSAGES and LANG that is set ("ja_JP.UTF-8"), on Windows the user's
// interface language ("ja-JP"). None when nothing says.
std::optional<std::string> user_language();

}  // namespace bcd::platform
