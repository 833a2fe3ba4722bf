// Expected messages of bcdtool in either language, from its catalogs.
//
// A case table is written once: a message in it is said() by its key with
// the texts of its %s and %d, and render() turns every such message of an
// expected text into the words of the language the case runs in. So each
// message is checked against its catalog entry in both languages.
#pragma once

#include <cerrno>
#include <initializer_list>
#include <string>
#include <string_view>

namespace e2e {

enum class Language { en, ja };

// The code BCDTOOL_LANG takes for it.
std::string_view code(Language language);

// The message `key` (a constant of messages.h, or one of bcdtool's own
// catalog keys) with `args` in place of its %s and %d, to be rendered.
std::string said(std::string_view key, std::initializer_list<std::string_view> args = {});

// An argument of said(): the system's reason for a failure (ENOENT, EEXIST,
// ENOTDIR), in the words the run's language gets from the tool's platform.
std::string reason(int posix_error);
inline std::string missing_file() {
  return reason(ENOENT);
}

// The message's words up to its first %s or %d: a line that must begin so.
std::string said_head(std::string_view key);

// `expected` with every said() message in it in the words of `language`.
std::string render(std::string_view expected, Language language);

// The system's words for the failure `posix_error` as the tool's platform
// gives them in `language`.
std::string reason_text(int posix_error, Language language);

}  // namespace e2e
