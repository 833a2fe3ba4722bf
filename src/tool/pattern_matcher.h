// The PATTERNs of `bcdtool list`, `test`, `extract` and `cat`: wildcards
// matched against member names as .gitignore and unzip users expect, each
// pattern remembering how many members it matched.
//
// A pattern without a folder separator matches a member's name in any folder
// (`*.txt`, `title.bmp`); one with a separator matches the whole path from
// the archive's folder (`scr/*.txt`), a leading separator only anchoring it
// there. `*` stands for any run of characters within one folder part, `**`
// for any run across folders (`**/` also for none: `a/**/b` matches `a/b`),
// `?` for one character, `[...]` for one of a set (`[!...]` or `[^...]` for
// one not in it, `a-z` for a range); `[*]` matches a star itself. Backslash
// and slash both separate folders, in the patterns and the names alike, so a
// pattern reads the same on Linux and Windows. A pattern that matches a
// folder of a name selects everything in it, as `tar x bg` does; one ending
// in a separator (`bg/`, as shell completion writes a folder) matches
// folders only. Matching is on Shift_JIS characters, a double-byte character
// counting as one, and letter case counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bcd::tool {

// One pattern, read once into the steps a name is matched with.
class Pattern {
 public:
  // `pattern` in its Shift_JIS form.
  explicit Pattern(std::string_view pattern);

  // Whether the pattern matches `name` (Shift_JIS) or one of its folders.
  bool selects(std::string_view name);

 private:
  enum class Kind : unsigned char { literal, any, set, separator, star, globstar, folders };
  struct Range {
    unsigned low;
    unsigned high;
  };
  struct Token {
    explicit Token(Kind k, std::string text = {}) : kind(k), literal(std::move(text)) {}
    Kind kind;
    std::string literal;        // literal: the character's bytes
    bool negated = false;       // set
    std::vector<Range> ranges;  // set
  };
  void read(std::string_view pattern);
  std::size_t read_set(std::string_view pattern, std::size_t pos);
  bool takes(const Token& token, std::string_view ch) const;
  void follow_empty(std::vector<char>& states) const;

  std::vector<Token> tokens_;
  bool folders_only_ = false;
  // The positions in tokens_ the name has reached, reused for every name.
  std::vector<char> states_;
  std::vector<char> next_;
};

class PatternMatcher {
 public:
  // `patterns` in their Shift_JIS form; nothing for a pattern that has none
  // (it matches no name).
  explicit PatternMatcher(const std::vector<std::optional<std::string>>& patterns);

  // Whether `name` (Shift_JIS) is wanted: always without patterns; with
  // them, when any matches, counting a hit for each that does.
  bool wants(std::string_view name);

  // Whether every name is wanted: there are no patterns.
  bool wants_all() const { return patterns_.empty(); }

  // The indexes of the patterns that matched no name so far.
  std::vector<std::size_t> unmatched() const;

 private:
  std::vector<std::optional<Pattern>> patterns_;
  std::vector<std::int64_t> hits_;
};

// The indexes of `hits` that are 0: the patterns or names nothing matched.
std::vector<std::size_t> never_hit(const std::vector<std::int64_t>& hits);

}  // namespace bcd::tool
