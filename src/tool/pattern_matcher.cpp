#include "tool/pattern_matcher.h"

#include "common/sjis.h"

namespace bcd::tool {
namespace {

constexpr bool is_separator(std::string_view ch) {
  return ch.size() == 1 && (ch[0] == '/' || ch[0] == '\\');
}

// A character's value for ranges: its one or two bytes as a number.
unsigned code_of(std::string_view ch) {
  unsigned code = 0;
  for (char c : ch) code = (code << 8) | static_cast<unsigned char>(c);
  return code;
}

std::string_view char_at(std::string_view s, std::size_t pos) {
  return s.substr(pos, sjis::char_length(s, pos));
}

struct SetMatch {
  bool matched = false;
  std::size_t end = 0;  // where the pattern goes on after the set; 0: no closing bracket
};

// The set that starts at `pos` (its "[") against the character `ch`.
SetMatch match_set(std::string_view pattern, std::size_t pos, std::string_view ch) {
  std::size_t i = pos + 1;
  bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (negated) ++i;
  bool matched = false;
  bool first = true;
  while (i < pattern.size() && (first || pattern[i] != ']')) {
    first = false;
    std::string_view low = char_at(pattern, i);
    i += low.size();
    std::string_view high = low;
    if (i + 1 < pattern.size() && pattern[i] == '-' && pattern[i + 1] != ']') {
      high = char_at(pattern, i + 1);
      i += 1 + high.size();
    }
    unsigned code = code_of(ch);
    if (code >= code_of(low) && code <= code_of(high)) matched = true;
  }
  if (i >= pattern.size()) return {};
  return {matched != negated && !is_separator(ch), i + 1};
}

// Steps over one character of the name with the pattern character at `p`
// (no star): false when they do not match.
bool step(std::string_view pattern, std::size_t& p, std::string_view ch) {
  if (p >= pattern.size()) return false;
  std::string_view pc = char_at(pattern, p);
  if (pc == "[") {
    SetMatch set = match_set(pattern, p, ch);
    if (set.end != 0) {
      p = set.end;
      return set.matched;
    }
    // An unclosed "[" is a plain character.
  }
  if ((pc == "?" && !is_separator(ch)) || pc == ch || (is_separator(pc) && is_separator(ch))) {
    p += pc.size();
    return true;
  }
  return false;
}

// A pattern ending in separators names the folder before them (`bg/`, as
// shell completion writes a folder), as tar reads it.
std::string without_closing_separators(std::string pattern) {
  while (pattern.size() > 1 && is_separator(pattern.substr(pattern.size() - 1)) &&
         sjis::last_byte_stands_alone(pattern)) {
    pattern.pop_back();
  }
  return pattern;
}

}  // namespace

// Backtracking over the last star only: linear in practice, never
// exponential, as in the usual glob matchers.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star_p = std::string_view::npos;
  std::size_t star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star_p = ++p;
      star_n = n;
      continue;
    }
    std::string_view ch = char_at(name, n);
    if (step(pattern, p, ch)) {
      n += ch.size();
      continue;
    }
    // A star never takes in a folder separator.
    if (star_p == std::string_view::npos) return false;
    std::string_view taken = char_at(name, star_n);
    if (is_separator(taken)) return false;
    star_n += taken.size();
    p = star_p;
    n = star_n;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

PatternMatcher::PatternMatcher(std::vector<std::optional<std::string>> patterns)
    : patterns_(std::move(patterns)), hits_(patterns_.size(), 0) {
  for (std::optional<std::string>& pattern : patterns_) {
    if (pattern) pattern = without_closing_separators(std::move(*pattern));
  }
}

bool PatternMatcher::wants(std::string_view name) {
  if (patterns_.empty()) return true;
  bool wanted = false;
  for (std::size_t i = 0; i < patterns_.size(); ++i) {
    if (!patterns_[i]) continue;
    bool hit = wildcard_match(*patterns_[i], name);
    // A folder part: everything up to a separator.
    for (std::size_t pos = 0; !hit && pos < name.size(); pos += sjis::char_length(name, pos)) {
      if (is_separator(char_at(name, pos)))
        hit = wildcard_match(*patterns_[i], name.substr(0, pos));
    }
    if (hit) {
      ++hits_[i];
      wanted = true;
    }
  }
  return wanted;
}

std::vector<std::size_t> PatternMatcher::unmatched() const {
  std::vector<std::size_t> none;
  for (std::size_t i = 0; i < hits_.size(); ++i) {
    if (hits_[i] == 0) none.push_back(i);
  }
  return none;
}

}  // namespace bcd::tool
