#include "tool/pattern_matcher.h"

#include <algorithm>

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

}  // namespace

Pattern::Pattern(std::string_view pattern) {
  // A closing separator names a folder; the second byte of a double-byte
  // character is none.
  while (pattern.size() > 1 && is_separator(pattern.substr(pattern.size() - 1)) &&
         sjis::last_byte_stands_alone(pattern)) {
    pattern.remove_suffix(1);
    folders_only_ = true;
  }
  bool anchored = false;
  while (!pattern.empty() && is_separator(pattern.substr(0, 1))) {
    pattern.remove_prefix(1);
    anchored = true;
  }
  for (std::size_t pos = 0; !anchored && pos < pattern.size();
       pos += char_at(pattern, pos).size()) {
    anchored = is_separator(char_at(pattern, pos));
  }
  // A name alone is looked for in every folder: as if it began with "**/".
  if (!anchored) read("**/");
  read(pattern);
  states_.resize(tokens_.size() + 1);
  next_.resize(tokens_.size() + 1);
}

void Pattern::read(std::string_view pattern) {
  for (std::size_t pos = 0; pos < pattern.size();) {
    std::string_view ch = char_at(pattern, pos);
    if (ch == "*") {
      std::size_t stars = pattern.find_first_not_of('*', pos);
      if (stars == std::string_view::npos) stars = pattern.size();
      bool twice = stars - pos >= 2;
      bool starts_part = tokens_.empty() || tokens_.back().kind == Kind::separator;
      pos = stars;
      if (!twice) {
        tokens_.emplace_back(Kind::star);
      } else if (starts_part && pos < pattern.size() && is_separator(char_at(pattern, pos))) {
        // "**/": no folder or any run of them, each whole.
        tokens_.emplace_back(Kind::folders);
        tokens_.emplace_back(Kind::globstar);
        tokens_.emplace_back(Kind::separator);
        ++pos;
      } else {
        tokens_.emplace_back(Kind::globstar);
      }
      continue;
    }
    if (ch == "[") {
      std::size_t end = read_set(pattern, pos);
      if (end != 0) {
        pos = end;
        continue;
      }
      // An unclosed "[" is a plain character.
    }
    if (ch == "?") {
      tokens_.emplace_back(Kind::any);
    } else if (is_separator(ch)) {
      tokens_.emplace_back(Kind::separator);
    } else {
      tokens_.emplace_back(Kind::literal, std::string(ch));
    }
    pos += ch.size();
  }
}

// The set that starts at `pos` (its "["), as a token; where the pattern goes
// on after it, or 0 when it has no closing bracket (and no token is added).
std::size_t Pattern::read_set(std::string_view pattern, std::size_t pos) {
  Token set(Kind::set);
  std::size_t i = pos + 1;
  set.negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (set.negated) ++i;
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
    set.ranges.push_back({code_of(low), code_of(high)});
  }
  if (i >= pattern.size()) return 0;
  tokens_.push_back(std::move(set));
  return i + 1;
}

// Whether `token` takes the name's character `ch` (a star, staying put).
bool Pattern::takes(const Token& token, std::string_view ch) const {
  switch (token.kind) {
    case Kind::literal:
      return token.literal == ch;
    case Kind::any:
    case Kind::star:
      return !is_separator(ch);
    case Kind::set: {
      if (is_separator(ch)) return false;
      unsigned code = code_of(ch);
      bool in = std::any_of(token.ranges.begin(), token.ranges.end(),
                            [code](const Range& r) { return code >= r.low && code <= r.high; });
      return in != token.negated;
    }
    case Kind::separator:
      return is_separator(ch);
    case Kind::globstar:
      return true;
    case Kind::folders:
      return false;
  }
  return false;
}

// Adds the positions reached without taking a character: past a star, and
// past all of "**/" from its start. Each leads forward, so one pass does.
void Pattern::follow_empty(std::vector<char>& states) const {
  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    if (!states[i]) continue;
    Kind kind = tokens_[i].kind;
    if (kind == Kind::star || kind == Kind::globstar || kind == Kind::folders) states[i + 1] = 1;
    if (kind == Kind::folders) states[i + 3] = 1;
  }
}

// Every position the name's characters can reach, at once: linear in the
// name for each token, never the exponential backtracking of "**" and "*".
bool Pattern::selects(std::string_view name) {
  const std::size_t end = tokens_.size();
  std::fill(states_.begin(), states_.end(), 0);
  states_[0] = 1;
  follow_empty(states_);
  for (std::size_t pos = 0; pos < name.size();) {
    std::string_view ch = char_at(name, pos);
    // The pattern has matched a folder of the name: all in it is selected.
    if (is_separator(ch) && states_[end]) return true;
    std::fill(next_.begin(), next_.end(), 0);
    bool alive = false;
    for (std::size_t i = 0; i < end; ++i) {
      if (!states_[i] || !takes(tokens_[i], ch)) continue;
      Kind kind = tokens_[i].kind;
      next_[kind == Kind::star || kind == Kind::globstar ? i : i + 1] = 1;
      alive = true;
    }
    if (!alive) return false;
    follow_empty(next_);
    states_.swap(next_);
    pos += ch.size();
  }
  return states_[end] && !folders_only_;
}

PatternMatcher::PatternMatcher(const std::vector<std::optional<std::string>>& patterns)
    : hits_(patterns.size(), 0) {
  for (const std::optional<std::string>& pattern : patterns) {
    patterns_.push_back(pattern ? std::optional<Pattern>(*pattern) : std::nullopt);
  }
}

bool PatternMatcher::wants(std::string_view name) {
  if (patterns_.empty()) return true;
  bool wanted = false;
  for (std::size_t i = 0; i < patterns_.size(); ++i) {
    if (patterns_[i] && patterns_[i]->selects(name)) {
      ++hits_[i];
      wanted = true;
    }
  }
  return wanted;
}

std::vector<std::size_t> never_hit(const std::vector<std::int64_t>& hits) {
  std::vector<std::size_t> none;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (hits[i] == 0) none.push_back(i);
  }
  return none;
}

std::vector<std::size_t> PatternMatcher::unmatched() const {
  return never_hit(hits_);
}

}  // namespace bcd::tool
