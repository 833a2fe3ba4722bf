/*
 * Turns expected texts that hold said(), said_head() and reason() markers into the tool's catalog
 * words for one language. said() and said_head() only wrap a key and its arguments in control
 * characters, after checking the key exists. render() later finds each wrapped message, looks up
 * the key's row and the language's column in the catalog table, and fills or cuts that entry.
 * reason() arguments are resolved only at render time, so one case table serves both languages.
 */
#include "catalog_text.h"

#include <locale.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "harness.h"
#include "lang/catalog_table.h"

namespace e2e {
namespace {

// A said() message inside an expected text: its key and its arguments
// between control characters no message holds.
constexpr char kStart = '\x01';
constexpr char kNext = '\x02';
constexpr char kEnd = '\x03';
constexpr char kHeadEnd = '\x04';
// kReason marks an argument, not a message: the errno number after it is replaced by reason_text()
// when rendered.
constexpr char kReason = '\x05';

// Linear search over the catalog's keys; an unknown key throws invalid_argument, which is how
// said(), said_head() and render() reject a misspelled key.
std::size_t row_of(std::string_view key) {
  for (std::size_t row = 0; row < bcd::lang::catalog_size(); ++row) {
    if (bcd::lang::catalog_key(row) == key) return row;
  }
  throw std::invalid_argument("no catalog entry " + std::string(key));
}

// The index of the language's code among the catalog's languages, which catalog_text() takes as
// its column.
std::size_t column(Language language) {
  auto codes = bcd::lang::catalog_languages();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == code(language)) return i;
  }
  throw std::invalid_argument("no catalog for " + std::string(code(language)));
}

// Replaces each %s or %d in order with the next argument as text, so "a %s b %d" with {"x","2"}
// gives "a x b 2"; any other % is copied, and a placeholder count that differs from the argument
// count throws.
std::string filled(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() &&
        (format[i + 1] == 's' || format[i + 1] == 'd')) {
      if (next == args.size()) throw std::invalid_argument("too few arguments for a message");
      out += args[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  if (next != args.size()) throw std::invalid_argument("too many arguments for a message");
  return out;
}

}  // namespace

std::string_view code(Language language) {
  return language == Language::en ? "en" : "ja";
}

std::string said(std::string_view key, std::initializer_list<std::string_view> args) {
  row_of(key);  // a key the catalogs lack fails where the table is made
  // An argument holding kNext or kEnd would be split or cut short by render().
  std::string out(1, kStart);
  out += key;
  for (std::string_view arg : args) {
    out += kNext;
    out += arg;
  }
  return out + kEnd;
}

// Only the errno number is stored, so the wording is chosen per language in render().
std::string reason(int posix_error) {
  return kReason + std::to_string(posix_error);
}

std::string said_head(std::string_view key) {
  row_of(key);
  return std::string(1, kStart) + std::string(key) + kHeadEnd;
}

std::string render(std::string_view expected, Language language) {
  std::string out;
  std::size_t at = 0;
  while (at < expected.size()) {
    std::size_t start = expected.find(kStart, at);
    out += expected.substr(at, start - at);
    if (start == std::string_view::npos) break;
    // A head marker ends in kHeadEnd and carries no arguments; whichever ender comes first closes
    // this message.
    std::size_t end = expected.find_first_of(std::string{kEnd, kHeadEnd}, start);
    std::string_view inside = expected.substr(start + 1, end - start - 1);
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
      std::size_t next = inside.find(kNext, from);
      parts.emplace_back(inside.substr(from, next - from));
      if (next == std::string_view::npos) break;
      from = next + 1;
    }
    std::string_view text = bcd::lang::catalog_text(row_of(parts[0]), column(language));
    if (expected[end] == kHeadEnd) {
      // The earlier of the two find() results marks the first placeholder; when neither is found,
      // both are npos and the whole text is kept.
      out += text.substr(0, std::min(text.find("%s"), text.find("%d")));
    } else {
      std::vector<std::string> args(parts.begin() + 1, parts.end());
      for (std::string& arg : args) {
        // A reason() argument becomes the system's words for its errno in this language before
        // filling.
        if (arg.starts_with(kReason)) arg = reason_text(std::stoi(arg.substr(1)), language);
      }
      out += filled(text, args);
    }
    at = end + 1;
  }
  return out;
}

std::string reason_text(int posix_error, Language language) {
  if (runs_windows_build()) {
    // The words Wine gives for the Windows error of each.
    switch (posix_error) {
      case ENOENT:
        return "File not found";
      case EEXIST:
        return "File exists";
      default:
        return "Invalid directory name";
    }
  }
  // If the ja_JP.UTF-8 locale is not installed, newlocale fails and the C locale's English words
  // are used instead.
  const char* name = language == Language::ja ? "ja_JP.UTF-8" : "C";
  locale_t locale = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, locale_t{});
  if (!locale) locale = newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, "C", locale_t{});
  std::string text = strerror_l(posix_error, locale);
  freelocale(locale);
  return text;
}

}  // namespace e2e
