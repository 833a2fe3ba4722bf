/*
 * Chooses the run's language before parsing. The order is BCDTOOL_LANG, then the user's locale,
 * then language 0, with --lang over all three. speak() then makes the choice take effect for every
 * message printed after it.
 */
#include "tool/run_language.h"

#include "common/print.h"
#include "lang/catalog.h"
#include "platform/user_language.h"

namespace bcd::tool {
namespace {

// --lang's value, `--lang=ja` or `--lang ja`, the last one given. The parser
// takes bcdtool's options after the command too (-q), so this one is read
// there as well, up to a "--".
std::optional<std::string> lang_option(const std::vector<std::string>& args) {
  constexpr std::string_view kOption = "--lang";
  std::optional<std::string> value;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Nothing after "--" is read as an option.
    if (arg == "--") break;
    // A bare "--lang" with no value after it is ignored, and i moves past the value it takes.
    if (arg == kOption && i + 1 < args.size()) {
      // Each match overwrites the one before, so the last --lang given wins.
      value = args[++i];
    } else if (arg.starts_with(std::string(kOption) + "=")) {
      value = arg.substr(kOption.size() + 1);
    }
  }
  return value;
}

Piece in_run_language(std::string_view message) {
  // Gives the catalog's text when it has the message, else the message itself as Shift_JIS.
  std::optional<std::string_view> text = lang::message_text(message);
  return text ? native(*text) : shift_jis(message);
}

}  // namespace

LanguageChoice choose_run_language(const std::vector<std::string>& args) {
  LanguageChoice choice;
  std::optional<std::size_t> from_system;
  // A BCDTOOL_LANG that names no known language falls through to the locale.
  if (std::optional<std::string> value = platform::environment_value("BCDTOOL_LANG")) {
    from_system = lang::language_of(*value);
  }
  if (!from_system) {
    if (std::optional<std::string> locale = platform::user_language()) {
      from_system = lang::language_of(*locale);
    }
  }
  choice.language = from_system.value_or(0);
  if (std::optional<std::string> option = lang_option(args)) {
    if (std::optional<std::size_t> language = lang::language_of(*option)) {
      choice.language = *language;
    } else {
      // The language stays the system's choice, so the bad value is reported in it.
      choice.unknown = *option;
    }
  }
  return choice;
}

void speak(const LanguageChoice& choice) {
  // The language is set before the lookup is installed, so the first lookup already uses it.
  lang::choose_language(choice.language);
  set_message_lookup(in_run_language);
}

}  // namespace bcd::tool

namespace bcd::tool {

std::string reason_text(platform::SystemError error) {
  return platform::system_error_text(error, lang::chosen_code());
}

}  // namespace bcd::tool
