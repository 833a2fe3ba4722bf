/*
 * Finds, in one pass, where the tail of a path begins and where the tail's first and last dots
 * stand. The directory, tail, title and extension are all cut from that one scan. Each function
 * rescans the path; no state is shared between calls.
 */
#include "path/path_split.h"

#include <cstddef>
#include <optional>

#include "common/sjis.h"

namespace bcd {
namespace {

constexpr bool is_separator(char c) {
  return c == '/' || c == ':' || c == '\\';
}

// Where the tail starts and where its first and last counted dots stand.
struct TailScan {
  std::size_t tail_start = 0;
  std::optional<std::size_t> first_dot;
  std::optional<std::size_t> last_dot;
};

// Only path_title can pass false here. Then every byte counts as its own unit, so a high byte is
// never paired with the byte after it.
TailScan scan(std::string_view path, bool text_is_shift_jis = true) {
  TailScan result;
  for (std::size_t pos = 0; pos < path.size();) {
    // ASCII is never a lead byte: the table is asked only above it.
    std::size_t len = text_is_shift_jis && static_cast<unsigned char>(path[pos]) >= 0x80
                          ? sjis::char_length(path, pos)
                          : 1;
    if (len == 1 && is_separator(path[pos])) {
      // A separator starts a new tail and forgets the dots before it, so "a.b/c" has no dot at
      // all.
      result = TailScan{pos + 1, std::nullopt, std::nullopt};
    } else if (len == 1 && path[pos] == '.') {
      // A dot at byte 0 of the whole path never becomes first_dot, but it can still be last_dot.
      // For example, ".txt" has the title ".txt" and the extension ".txt".
      if (!result.first_dot && pos != 0) result.first_dot = pos;
      result.last_dot = pos;
    }
    pos += len;
  }
  return result;
}

}  // namespace

std::string path_dir(std::string_view path) {
  return std::string(path.substr(0, scan(path).tail_start));
}

std::string path_tail(std::string_view path) {
  return std::string(path_tail_view(path));
}

std::string_view path_tail_view(std::string_view path) {
  return path.substr(scan(path).tail_start);
}

bool is_single_component(std::string_view name) {
  // A tail_start of 0 means the scan found no separator in the name.
  return !name.empty() && name != "." && name != ".." && scan(name).tail_start == 0;
}

std::string path_title(std::string_view path, bool text_is_shift_jis) {
  TailScan s = scan(path, text_is_shift_jis);
  // With no counted dot, or a tail that begins with its first dot ("d/.cfg", where first_dot
  // equals tail_start), the whole tail is the title.
  if (!s.first_dot || *s.first_dot == s.tail_start) return std::string(path.substr(s.tail_start));
  return std::string(path.substr(s.tail_start, *s.first_dot - s.tail_start));
}

std::string path_ext(std::string_view path) {
  TailScan s = scan(path);
  if (!s.last_dot) return {};
  return std::string(path.substr(*s.last_dot));
}

}  // namespace bcd
