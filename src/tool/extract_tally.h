// What an extraction is about to write, for its progress line: the members
// its patterns choose and their bytes, counted from the list files alone and
// without a word (the extraction itself reports what is wrong).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tool/pattern_matcher.h"

namespace bcd::tool {

struct Totals {
  std::int64_t members = 0;
  std::int64_t bytes = 0;
};

// `matcher` is a copy: its hits are not the extraction's.
Totals tally(const std::vector<std::string>& paths, PatternMatcher matcher);

}  // namespace bcd::tool
