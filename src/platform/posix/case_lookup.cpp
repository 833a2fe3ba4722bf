/*
 * Resolves a slash-separated path below a folder one component at a time, matching names
 * regardless of ASCII letter case as Windows does. Each component keeps its spelling when
 * something stands there as written, a link included since it is not followed. Otherwise the
 * folder resolved so far is listed and the matching entry is put in its place. A component with no
 * match ends the whole lookup with nothing.
 */
#include "platform/posix/case_lookup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/posix/fs_name.h"

namespace bcd::platform::posix {
namespace {

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

bool exists(const std::string& path) {
  struct stat st;
  return ::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The name in `dir` that matches `component` ignoring case, first in byte
// order (std::string compares its bytes as unsigned char).
std::optional<std::string> match_in(const std::string& dir, std::string_view component) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(dir.c_str()), ::closedir);
  if (!stream) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(stream.get())) {
    std::string_view name = entry->d_name;
    if (!equal_ignoring_case(name, component)) continue;
    // Keeping the smallest match makes the result independent of readdir's order: DATA.BCD wins
    // over Data.bcd, since 'A' (0x41) sorts before 'a' (0x61).
    if (!best || name < *best) best = std::string(name);
  }
  return best;
}

}  // namespace

std::optional<std::string> find_ignoring_case(std::string_view dir, std::string_view relative) {
  std::string found;
  for (std::size_t start = 0; start <= relative.size();) {
    std::size_t end = std::min(relative.find('/', start), relative.size());
    std::string_view component = relative.substr(start, end - start);
    // `here` is joined before the separator is appended, so it names the folder that holds this
    // component.
    std::string here = join(dir, found);
    if (start > 0) found += '/';
    if (component.empty() || component == "." || component == ".." ||
        exists(join(here, component))) {
      found += component;
    } else if (std::optional<std::string> match = match_in(here, component)) {
      found += *match;
    } else {
      return std::nullopt;
    }
    start = end + 1;
  }
  return found;
}

}  // namespace bcd::platform::posix
