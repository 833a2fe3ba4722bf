/*
 * Turns list-file names into the form the file system uses. Shift_JIS names become UTF-8 through
 * the CP932 converter, and backslash separators become slashes. A name that cannot be converted
 * keeps its raw bytes, with only its separators changed. It also checks single path components and
 * joins a directory to a name.
 */
#include "platform/posix/fs_name.h"

#include <algorithm>
#include <optional>

#include "common/sjis.h"
#include "platform/posix/cp932_iconv.h"

namespace bcd::platform::posix {
namespace {

// Every backslash is a separator: in UTF-8 no other character holds 0x5C.
std::string slashes_for_backslashes(std::string s) {
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return s;
}

bool is_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string fs_name_raw(Piece name) {
  std::string out(name.bytes);
  if (name.encoding != Encoding::shift_jis) return out;
  // The loop steps by whole characters, so a 0x5C trail byte of a double-byte character is never
  // taken for a separator.
  for (std::size_t pos = 0; pos < out.size(); pos += sjis::char_length(out, pos)) {
    if (out[pos] == '\\' && sjis::char_length(out, pos) == 1) out[pos] = '/';
  }
  return out;
}

std::string fs_name(Piece name) {
  if (name.encoding != Encoding::shift_jis) return std::string(name.bytes);
  // Most names are plain ASCII, which reads the same in both encodings.
  if (is_ascii(name.bytes)) return slashes_for_backslashes(std::string(name.bytes));
  std::optional<std::string> utf8 = converted(Direction::cp932_to_utf8, name.bytes);
  // A name that is not valid CP932 keeps its raw bytes.
  if (!utf8) return fs_name_raw(name);
  return slashes_for_backslashes(std::move(*utf8));
}

std::optional<std::string> utf8_to_cp932(std::string_view in) {
  return converted(Direction::utf8_to_cp932, in);
}

bool is_unsafe_component(std::string_view name) {
  // An empty name, a dot step, or any slash would not name one entry of the directory.
  return name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos;
}

// An empty dir gives "/name", so the name lands at the root.
std::string join(std::string_view dir, std::string_view name) {
  std::string path(dir);
  path += '/';
  path += name;
  return path;
}

}  // namespace bcd::platform::posix
