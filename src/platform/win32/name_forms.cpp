#include "platform/name_forms.h"

#include <windows.h>

#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {
namespace {

std::string ascii_upper(std::string_view bytes) {
  std::string upper(bytes);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// Letter case folded as the file system folds it: for every letter, not
// only ASCII ("ä.txt" and "Ä.txt" are one file).
std::optional<std::wstring> upper_case(const std::wstring& wide) {
  if (wide.empty()) return wide;
  int size = static_cast<int>(wide.size());
  int length = ::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring upper(static_cast<std::size_t>(length), L'\0');
  if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), size, upper.data(), length) !=
      length) {
    return std::nullopt;
  }
  return upper;
}

}  // namespace

std::optional<std::string> shift_jis_form(std::string_view native_name) {
  std::optional<std::wstring> wide = win32::wide_from_utf8(native_name);
  if (!wide) return std::nullopt;
  return win32::shift_jis_from_wide(*wide);
}

// The name bcdunpack stores the member under; a name it refuses keeps its
// bytes, which name no file on disk.
std::string native_form(std::string_view shift_jis_name) {
  std::optional<std::wstring> stored = win32::single_component(shift_jis(shift_jis_name));
  if (!stored) return std::string(shift_jis_name);
  return win32::utf8_from_wide(*stored);
}

bool is_shift_jis_text(std::string_view bytes) {
  return win32::wide_from_shift_jis(bytes).has_value();
}

bool refuses_windows_names() {
  return true;
}

std::string name_key(std::string_view native_name) {
  std::optional<std::wstring> wide = win32::wide_from_utf8(native_name);
  std::optional<std::wstring> upper = wide ? upper_case(*wide) : std::nullopt;
  if (!upper) return ascii_upper(native_name);
  return win32::utf8_from_wide(*upper);
}

// Windows stores a name with its trailing dots and blanks dropped, among
// others: every name takes the whole way.
void append_name_key(std::string& key, std::string_view shift_jis_name) {
  key += name_key(native_form(shift_jis_name));
}

}  // namespace bcd::platform
