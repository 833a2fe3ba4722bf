// The PATTERNs of `bcdtool extract`: shell wildcards matched against member
// names, each remembering how many members it matched.
//
// `*` stands for any run of characters within one folder part, `?` for one
// character, `[...]` for one of a set (`[!...]` or `[^...]` for one not in
// it, `a-z` for a range). Backslash and slash both separate folders, in the
// patterns and the names alike, so a pattern reads the same on Linux and
// Windows; `[*]` matches a star itself. A pattern that matches a folder part
// of a name selects everything in that folder, as `tar x bg` does (`bg/` too).
// Matching is on Shift_JIS characters, a double-byte character counting as one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bcd::tool {

class PatternMatcher {
 public:
  // `patterns` in their Shift_JIS form; nothing for a pattern that has none
  // (it matches no name).
  explicit PatternMatcher(std::vector<std::optional<std::string>> patterns);

  // Whether `name` (Shift_JIS) is wanted: always without patterns; with
  // them, when any matches, counting a hit for each that does.
  bool wants(std::string_view name);

  // Whether every name is wanted: there are no patterns.
  bool wants_all() const { return patterns_.empty(); }

  // The indexes of the patterns that matched no name so far.
  std::vector<std::size_t> unmatched() const;

 private:
  std::vector<std::optional<std::string>> patterns_;
  std::vector<std::int64_t> hits_;
};

// Whether `pattern` matches all of `name` (both Shift_JIS).
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace bcd::tool
