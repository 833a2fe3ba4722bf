#include "pack/member_name.h"

#include <algorithm>
#include <string>

#include "common/sjis.h"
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

// A single-byte character Windows refuses in a file name (the separators
// are told apart before).
constexpr bool refused_by_windows(char c) {
  switch (c) {
    case '<':
    case '>':
    case '"':
    case '|':
    case '?':
    case '*':
      return true;
    default:
      return static_cast<unsigned char>(c) < 0x20;
  }
}

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_device_title(std::string_view name) {
  std::string title(name.substr(0, name.find('.')));
  while (!title.empty() && title.back() == ' ') title.pop_back();
  for (char& c : title) c = ascii_upper(c);
  if (title == "CON" || title == "PRN" || title == "AUX" || title == "NUL") return true;
  return title.size() == 4 && (title.starts_with("COM") || title.starts_with("LPT")) &&
         title[3] >= '1' && title[3] <= '9';
}

// The upper-case form of the double-byte letter lead:trail, as a code.
unsigned upper_double_byte(unsigned code) {
  if (code >= 0x8281 && code <= 0x829A) return code - 0x21;  // full-width a-z
  if (code >= 0x83BF && code <= 0x83D6) return code - 0x20;  // Greek
  if (code >= 0x8470 && code <= 0x8491 && code != 0x847F) {  // Cyrillic, 0x847F unused
    return 0x8440 + (code - 0x8470) - (code > 0x847F ? 1 : 0);
  }
  return code;
}

}  // namespace

bool fits_name_line(std::string_view name) {
  return name.size() + 2 <= kLongestLine;
}

bool windows_takes_name(std::string_view name) {
  if (name.empty() || name.back() == ' ' || name.back() == '.' || is_device_title(name)) {
    return false;
  }
  for (std::size_t pos = 0; pos < name.size();) {
    std::size_t length = sjis::char_length(name, pos);
    if (length == 1 && refused_by_windows(name[pos])) return false;
    pos += length;
  }
  return true;
}

std::string letter_case_key(std::string_view name) {
  std::string key(name);
  for (std::size_t pos = 0; pos < key.size();) {
    std::size_t length = sjis::char_length(key, pos);
    if (length == 1) {
      key[pos] = ascii_upper(key[pos]);
    } else {
      unsigned code =
          static_cast<unsigned char>(key[pos]) << 8 | static_cast<unsigned char>(key[pos + 1]);
      code = upper_double_byte(code);
      key[pos] = static_cast<char>(code >> 8);
      key[pos + 1] = static_cast<char>(code & 0xFF);
    }
    pos += length;
  }
  return key;
}

bool is_packable_name(std::string_view name, std::string_view native_name) {
  if (!follows_name_rules(name, native_name)) return false;
  NamesReadBack read_back;
  read_back.add(name);
  return read_back.whole().front();
}

bool follows_name_rules(std::string_view name, std::string_view native_name) {
  if (name.size() + 2 > kLongestLine || holds_line_breaking_byte(name)) return false;
  if (!is_single_component(name) || !windows_takes_name(name)) return false;
  return platform::native_form(name) == native_name;
}

NamesReadBack::NamesReadBack() : text_("[BinaryCombineData]\r\nx.bcd\r\n") {}

// The record "[name]" as bcdpack writes it.
void NamesReadBack::add(std::string_view name) {
  text_ += '[';
  names_.push_back({text_.size(), name.size()});
  text_ += name;
  text_ += "]\r\n0\r\n0\r\n";
}

// The file name bcdunpack gives each record, read the way it reads every
// list file. A name follows the rules, so it holds no byte that ends or
// cuts a line: each one is the one name line of its record. A list that
// reads as more records than names reads back none of them.
std::vector<bool> NamesReadBack::whole() const {
  std::vector<bool> whole(names_.size(), false);
  ListReader list(
      [this, pos = std::size_t{0}](std::span<char> buffer) mutable {
        std::size_t n = std::min(buffer.size(), text_.size() - pos);
        std::copy_n(text_.data() + pos, n, buffer.data());
        pos += n;
        return static_cast<std::ptrdiff_t>(n);
      },
      std::min<std::size_t>(text_.size(), 64 * 1024));
  if (!list.read_head()) return whole;
  ListRecord record;
  for (std::size_t i = 0; i < names_.size() && list.next(record); ++i) {
    whole[i] =
        record.file_name() == std::string_view(text_).substr(names_[i].offset, names_[i].length);
  }
  if (list.next(record)) whole.assign(names_.size(), false);
  return whole;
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
