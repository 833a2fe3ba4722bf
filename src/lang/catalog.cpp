#include "lang/catalog.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "lang/catalog_table.h"

namespace bcd::lang {
namespace {

constexpr std::size_t kEnglish = 0;
std::size_t chosen = kEnglish;

// The rows of the messages, by their bytes: the shared code passes a
// message's bytes, not its name, and this runs for every line printed.
const std::unordered_map<std::string_view, std::size_t>& rows_by_message() {
  static const std::unordered_map<std::string_view, std::size_t> rows = [] {
    std::unordered_map<std::string_view, std::size_t> map;
    for (std::size_t row = 0; row < catalog_size(); ++row) {
      if (!catalog_message(row).empty()) map.emplace(catalog_message(row), row);
    }
    return map;
  }();
  return rows;
}

// Whether `text` is `format` with each %s standing for some non-empty run;
// the runs go to `args`.
bool matches(std::string_view format, std::string_view text, std::vector<std::string>& args) {
  std::size_t hole = format.find("%s");
  if (hole == std::string_view::npos) return format == text;
  if (text.substr(0, hole) != format.substr(0, hole)) return false;
  std::string_view rest = format.substr(hole + 2);
  for (std::size_t end = hole + 1; end <= text.size(); ++end) {
    args.emplace_back(text.substr(hole, end - hole));
    if (matches(rest, text.substr(end), args)) return true;
    args.pop_back();
  }
  return false;
}

std::size_t fixed_length(std::string_view format) {
  std::size_t holes = 0;
  for (std::size_t at = format.find("%s"); at != std::string_view::npos;
       at = format.find("%s", at + 2)) {
    ++holes;
  }
  return format.size() - 2 * holes;
}

}  // namespace

std::optional<std::size_t> language_of(std::string_view code) {
  std::size_t end = 0;
  while (end < code.size() && std::isalpha(static_cast<unsigned char>(code[end]))) ++end;
  std::string wanted;
  for (char c : code.substr(0, end)) {
    wanted += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::span<const std::string_view> codes = catalog_languages();
  auto found = std::find(codes.begin(), codes.end(), wanted);
  if (wanted.empty() || found == codes.end()) return std::nullopt;
  return static_cast<std::size_t>(found - codes.begin());
}

void choose_language(std::size_t language) {
  chosen = language < catalog_languages().size() ? language : kEnglish;
}

std::size_t chosen_language() {
  return chosen;
}

std::string_view chosen_code() {
  return catalog_languages()[chosen];
}

std::optional<std::string_view> message_text(std::string_view message) {
  // A run prints the same message for each member (most often "%s\n",
  // which no catalog translates): the last one looked up is compared first,
  // which costs less than hashing it again. No message is empty.
  static std::string last_message;
  static std::optional<std::size_t> last_row;
  if (message != last_message) {
    const auto& rows = rows_by_message();
    auto row = rows.find(message);
    last_row = row == rows.end() ? std::nullopt : std::optional<std::size_t>(row->second);
    last_message = message;
  }
  if (!last_row) return std::nullopt;
  return catalog_text(*last_row, chosen);
}

std::string_view text(std::size_t key) {
  return catalog_text(key, chosen);
}

std::string filled(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next < args.size()) {
      out += args[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string translated(std::string_view english, std::string_view family) {
  // Matching tries the splits of the text among the %s of an entry: a reason
  // that quotes a huge argument is left as the parser wrote it.
  constexpr std::size_t kLongest = 4096;
  if (english.size() > kLongest) return std::string(english);
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < catalog_size(); ++row) {
    if (catalog_key(row).starts_with(family)) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](std::size_t a, std::size_t b) {
    return fixed_length(catalog_text(a, kEnglish)) > fixed_length(catalog_text(b, kEnglish));
  });
  for (std::size_t row : rows) {
    std::vector<std::string> args;
    if (matches(catalog_text(row, kEnglish), english, args)) {
      return filled(catalog_text(row, chosen), args);
    }
  }
  return std::string(english);
}

}  // namespace bcd::lang
