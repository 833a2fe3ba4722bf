#include "path/member_path.h"

#include <algorithm>
#include <array>

#include "common/sjis.h"

namespace bcd {
namespace {

constexpr bool is_separator(char c) {
  return c == '/' || c == '\\';
}

std::string ascii_upper(std::string_view s) {
  std::string upper(s);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Windows reads "CON.txt" and "nul  " as the devices themselves, in any
// folder.
bool is_device(std::string_view part) {
  static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  // Every device name starts with one of these letters: most names are
  // told apart here, without the copy below.
  char first = part.empty() ? '\0' : static_cast<char>(part[0] & ~0x20);
  if (first != 'C' && first != 'P' && first != 'A' && first != 'N' && first != 'L') return false;
  std::string base = ascii_upper(part.substr(0, part.find('.')));
  base.erase(base.find_last_not_of(' ') + 1);
  if (std::find(kPlain.begin(), kPlain.end(), base) != kPlain.end()) return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

// Windows drops trailing dots and blanks: what is left of a part made of
// them alone names this folder or the one above.
MemberPathFault fault_of(std::string_view part) {
  if (part.find_first_not_of(". ") == std::string_view::npos) {
    return std::count(part.begin(), part.end(), '.') >= 2 ? MemberPathFault::climbs
                                                          : MemberPathFault::empty_part;
  }
  return is_device(part) ? MemberPathFault::device : MemberPathFault::none;
}

// Single-byte characters of `name` that separate, by position.
template <class Visit>
void for_each_char(std::string_view name, Visit visit) {
  for (std::size_t pos = 0; pos < name.size();) {
    // ASCII is never a lead byte: the table is asked only above it.
    std::size_t len =
        static_cast<unsigned char>(name[pos]) < 0x80 ? 1 : sjis::char_length(name, pos);
    visit(pos, len);
    pos += len;
  }
}

}  // namespace

MemberPathFault split_member_path(std::string_view entry_name,
                                  std::vector<std::string_view>& parts) {
  if (entry_name.empty()) return MemberPathFault::empty_part;
  if (is_separator(entry_name[0])) return MemberPathFault::absolute;
  std::size_t first = parts.size();
  std::size_t start = 0;
  bool colon = false;
  for_each_char(entry_name, [&](std::size_t pos, std::size_t len) {
    if (len != 1) return;
    if (entry_name[pos] == ':') colon = true;
    if (is_separator(entry_name[pos])) {
      parts.push_back(entry_name.substr(start, pos - start));
      start = pos + 1;
    }
  });
  parts.push_back(entry_name.substr(start));
  MemberPathFault fault = colon ? MemberPathFault::drive : MemberPathFault::none;
  for (std::size_t i = first; i < parts.size() && fault == MemberPathFault::none; ++i) {
    fault = fault_of(parts[i]);
  }
  if (fault != MemberPathFault::none) parts.resize(first);
  return fault;
}

MemberPath member_path(std::string_view entry_name) {
  std::vector<std::string_view> parts;
  MemberPathFault fault = split_member_path(entry_name, parts);
  return {std::vector<std::string>(parts.begin(), parts.end()), fault};
}

std::string with_separator(std::string_view entry_name, char separator) {
  std::string shown(entry_name);
  for_each_char(entry_name, [&](std::size_t pos, std::size_t len) {
    if (len == 1 && is_separator(shown[pos])) shown[pos] = separator;
  });
  return shown;
}

}  // namespace bcd
