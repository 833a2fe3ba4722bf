#include "path/path_climb.h"

#include <cstddef>

#include "common/sjis.h"

namespace bcd {
namespace {

constexpr bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// -1 for a step up, 0 for a step that stays, 1 for a step down.
int depth_change(std::string_view component) {
  std::size_t end = component.find_last_not_of(' ');
  if (end == std::string_view::npos) return 0;  // empty, or blanks only
  std::string_view trimmed = component.substr(0, end + 1);
  if (trimmed.find_first_not_of('.') != std::string_view::npos) return 1;
  return trimmed.size() >= 2 ? -1 : 0;
}

}  // namespace

bool climbs_above_start(std::string_view path) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos <= path.size();) {
    std::size_t len = pos < path.size() ? sjis::char_length(path, pos) : 1;
    if (pos == path.size() || (len == 1 && is_separator(path[pos]))) {
      depth += depth_change(path.substr(start, pos - start));
      if (depth < 0) return true;
      start = pos + 1;
    }
    pos += len;
  }
  return false;
}

}  // namespace bcd
