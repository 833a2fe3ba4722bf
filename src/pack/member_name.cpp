#include "pack/member_name.h"

#include <algorithm>
#include <string>

#include "extract/list_reader.h"
#include "path/path_split.h"
#include "platform/name_forms.h"

namespace bcd {
namespace {

// The game reads lines in pieces of 126 bytes, its line feed included.
constexpr std::size_t kLongestLine = 125;

bool holds_line_breaking_byte(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0\x1A", 4)) != std::string_view::npos;
}

// The file name bcdunpack gives the record "[name]", read the way it reads
// every list file.
std::optional<std::string> name_read_back(std::string_view name) {
  std::string text = "[BinaryCombineData]\r\nx.bcd\r\n[" + std::string(name) + "]\r\n0\r\n0\r\n";
  ListReader list(
      [&text, pos = std::size_t{0}](std::span<char> buffer) mutable {
        std::size_t n = std::min(buffer.size(), text.size() - pos);
        std::copy_n(text.data() + pos, n, buffer.data());
        pos += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      text.size());
  ListRecord record, surplus;
  if (!list.read_head() || !list.next(record) || list.next(surplus)) return std::nullopt;
  return record.file_name();
}

}  // namespace

bool is_packable_name(std::string_view name, std::string_view native_name) {
  if (name.size() + 2 > kLongestLine || holds_line_breaking_byte(name)) return false;
  if (!is_single_component(name) || name_read_back(name) != name) return false;
  return platform::native_form(name) == native_name;
}

bool is_packable_archive_name(std::string_view name) {
  return name.size() <= kLongestLine && !holds_line_breaking_byte(name) &&
         archive_stays_beside_list(name);
}

bool archive_stays_beside_list(std::string_view name) {
  std::string file = path_tail(name);
  std::string folder = path_dir(name);
  if (!folder.empty()) {
    if (folder.back() != '\\' && folder.back() != '/') return false;  // a drive: "C:"
    folder.pop_back();
    if (!is_single_component(folder)) return false;
  }
  return is_single_component(file);
}

}  // namespace bcd
