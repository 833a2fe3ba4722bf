/*
 * Classifies a name as leftover by its bytes alone: a leading dot, a trailing tilde, or a listed
 * ending or whole name compared with ASCII case folded.
 */
#include "pack/leftover_files.h"

#include <algorithm>
#include <array>

namespace bcd {
namespace {

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows and most file managers show these names in any letter case.
bool ends_with_ignoring_case(std::string_view name, std::string_view end) {
  // A name shorter than the ending never matches, so "k" against ".bak" is false without reading
  // past its start.
  return name.size() >= end.size() &&
         std::equal(end.begin(), end.end(), name.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

}  // namespace

bool is_leftover(std::string_view name) {
  // An empty name is never a leftover, which also keeps front() and back() off an empty view.
  if (name.empty()) return false;
  if (name.front() == '.' || name.back() == '~') return true;
  constexpr std::array<std::string_view, 2> kEndings = {".swp", ".bak"};
  constexpr std::array<std::string_view, 2> kWholeNames = {"thumbs.db", "desktop.ini"};
  for (std::string_view end : kEndings) {
    if (ends_with_ignoring_case(name, end)) return true;
  }
  for (std::string_view whole : kWholeNames) {
    // The equal length turns the ending test into a whole-name test: "THUMBS.DB" matches,
    // "MyThumbs.db" does not.
    if (name.size() == whole.size() && ends_with_ignoring_case(name, whole)) return true;
  }
  return false;
}

}  // namespace bcd
