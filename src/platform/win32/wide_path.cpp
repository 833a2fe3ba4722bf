#include "platform/win32/wide_path.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "common/sjis.h"
#include "path/windows_names.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform::win32 {
namespace {

// CreateDirectoryW needs room for an 8.3 name after the path.
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

wchar_t ascii_upper(wchar_t c) {
  return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Digits 1-9 and the superscripts ¹ ² ³ count as port digits; 0 does not.
bool is_port_digit(wchar_t c) {
  return (c >= L'1' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

bool is_refused_in_names(wchar_t c) {
  return is_refused_in_windows_names(static_cast<char32_t>(c));
}

bool is_separator_byte(char c) {
  return c == '\\' || c == '/';
}

// The components between separators. In Shift_JIS a double-byte character
// is stepped over whole, so its second byte 0x5C is no separator; in UTF-8 no
// byte of a longer character is ever ASCII.
std::vector<std::string_view> components(Piece name) {
  std::vector<std::string_view> parts;
  std::string_view bytes = name.bytes;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    // sjis::char_length steps over a double-byte character whole, so only a one-byte step can be a
    // separator: a lead 0x95 followed by 0x5C stays inside one part.
    std::size_t length =
        name.encoding == Encoding::shift_jis ? sjis::char_length(bytes, pos) : std::size_t{1};
    if (length == 1 && is_separator_byte(bytes[pos])) {
      // pos > start drops empty components, so "a//b/" gives only "a" and "b".
      if (pos > start) parts.push_back(bytes.substr(start, pos - start));
      start = pos + 1;
    }
    pos += length;
  }
  if (start < bytes.size()) parts.push_back(bytes.substr(start));
  return parts;
}

bool starts_with(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool is_device_name(std::wstring_view name) {
  // The base is the text before the first dot or colon, with trailing blanks removed and
  // ASCII-only upper-casing. For example, "nul .txt" becomes "NUL", which is a device.
  std::wstring base(name.substr(0, std::min(name.find_first_of(L".:"), name.size())));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), ascii_upper);
  for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
    if (base == device) return true;
  }
  // COM and LPT need exactly one port digit, so "COM1" and "lpt9" are devices, while "COM10" and
  // "COM0" are not.
  return base.size() == 4 && (base.starts_with(L"COM") || base.starts_with(L"LPT")) &&
         is_port_digit(base[3]);
}

std::wstring_view trimmed_as_stored(std::wstring_view name) {
  // A name made only of spaces and dots, such as ".." or ". ", trims to empty, which
  // single_component refuses.
  std::size_t end = name.find_last_not_of(L" .");
  return name.substr(0, end == std::wstring_view::npos ? 0 : end + 1);
}

std::optional<std::wstring> single_component(Piece name) {
  std::optional<std::wstring> wide = wide_from_piece(name);
  if (!wide) return std::nullopt;
  // The checks run on the trimmed form, the name Windows would store, so "CON." is judged as "CON"
  // and refused.
  std::wstring stored(trimmed_as_stored(*wide));
  if (stored.empty() || std::any_of(stored.begin(), stored.end(), is_refused_in_names) ||
      is_device_name(stored)) {
    return std::nullopt;
  }
  return stored;
}

std::optional<std::wstring> joined_path(std::wstring_view dir, Piece name) {
  std::wstring path(dir);
  for (std::string_view part : components(name)) {
    std::optional<std::wstring> wide = wide_from_piece({part, name.encoding});
    // A zero character would end the path early in the string the system reads; a device is
    // refused in any component, not only the last one.
    if (!wide || wide->find(L'\0') != std::wstring::npos || is_device_name(*wide)) {
      return std::nullopt;
    }
    path += L'\\';
    path += *wide;
  }
  return path;
}

std::optional<std::wstring> full_path(const std::wstring& path) {
  // The first call, with no buffer, returns the size including the zero. The second returns the
  // length without it, so length >= needed means the result changed size between the calls.
  DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return std::nullopt;
  std::wstring full(needed, L'\0');
  DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return std::nullopt;
  full.resize(length);
  return full;
}

std::wstring system_path(const std::wstring& path) {
  if (starts_with(path, L"\\\\?\\") || starts_with(path, L"\\\\.\\")) return path;
  std::optional<std::wstring> full = full_path(path);
  // kShortPathLimit is 260 - 12 = 248. Shorter absolute paths keep the original, possibly
  // relative, path; a failed resolve also keeps it.
  if (!full || full->size() < kShortPathLimit) return path;
  // A UNC path \\server\share\x becomes \\?\UNC\server\share\x, with the two leading backslashes
  // replaced.
  if (starts_with(*full, L"\\\\")) return L"\\\\?\\UNC\\" + full->substr(2);
  return L"\\\\?\\" + *full;
}

}  // namespace bcd::platform::win32
