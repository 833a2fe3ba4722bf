// bcdtool's texts in the run's language, from the compiled catalogs.
//
// The message table (common/messages.h) holds every message once, as the
// Shift_JIS bytes that bcdunpack and bcdpack print; bcdtool hands each
// message it prints to message_text() and writes the catalog's words for it
// instead. Its own texts (help, command-line reasons) are asked for by key
// (lang/catalog_keys.h, generated).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/catalog_keys.h"

namespace bcd::lang {

// The catalog language that a language code or locale name asks for:
// "ja", "ja_JP.UTF-8", "ja-JP" and "JA" all ask for Japanese. None for a
// code without a catalog, "C" and "POSIX" included.
std::optional<std::size_t> language_of(std::string_view code);

// The run's language, English until chosen.
void choose_language(std::size_t language);
std::size_t chosen_language();
std::string_view chosen_code();

// The text of a message of messages.h in the run's language (UTF-8), or none
// when the catalogs do not know these bytes.
std::optional<std::string_view> message_text(std::string_view message);

// One of bcdtool's own texts in the run's language.
std::string_view text(std::size_t key);

// `format` with each %s replaced by the next of `args`.
std::string filled(std::string_view format, const std::vector<std::string>& args);

// A text that another program wrote in English (a reason of the command-line
// parser), in the run's language: the entries whose key begins with `family`
// are tried, the one with the most fixed text first, and the first whose
// English form matches the whole text gives it, its %s filled with what they
// stood for. As it is when none matches.
std::string translated(std::string_view english, std::string_view family);

}  // namespace bcd::lang
