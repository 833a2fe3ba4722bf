/*
 * Takes errno as the system error and words it with strerror_l in a locale picked for the
 * language, falling back to strerror.
 */
#include "platform/system_error.h"

#include <locale.h>

#include <cerrno>
#include <cstring>

namespace bcd::platform {
namespace {

// The locales that give the C library's messages in `language`, UTF-8; the
// first one installed serves.
locale_t messages_locale(std::string_view language) {
  if (language == "ja") {
    for (const char* name : {"ja_JP.UTF-8", "ja_JP.utf8"}) {
      // A null locale means that name is not installed, so the next one is tried.
      if (locale_t locale = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, locale_t{})) {
        return locale;
      }
    }
  }
  // Any other language, and Japanese without an installed locale, gets the messages of the C
  // locale.
  return newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "C", locale_t{});
}

}  // namespace

SystemError last_system_error() {
  return {static_cast<std::uint32_t>(errno)};
}

std::string system_error_text(SystemError error, std::string_view language) {
  if (error.code == 0) return {};
  int code = static_cast<int>(error.code);
  std::string text;
  if (locale_t locale = messages_locale(language)) {
    text = strerror_l(code, locale);
    // Freed only after the message has been copied into text.
    freelocale(locale);
  } else {
    text = std::strerror(code);
  }
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace bcd::platform
