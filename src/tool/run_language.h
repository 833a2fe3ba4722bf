// The language bcdtool speaks in a run: --lang before the command, else
// BCDTOOL_LANG, else the user's locale; English where none of them names a
// language the catalogs hold.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_error.h"

namespace bcd::tool {

struct LanguageChoice {
  std::size_t language = 0;
  // --lang's value when the catalogs hold no such language: a wrong command
  // line, reported in the language chosen without it.
  std::optional<std::string> unknown;
};

// The language that `args` (after the program name) and the environment ask
// for, read before the command line is parsed so that its help and its
// reasons come in that language too.
LanguageChoice choose_run_language(const std::vector<std::string>& args);

// Makes `choice` the run's language, for every text and message printed.
void speak(const LanguageChoice& choice);

// The system's words for a failure, in the run's language where the system
// has them.
std::string reason_text(platform::SystemError error);

}  // namespace bcd::tool
