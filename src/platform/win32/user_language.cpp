/*
 * Reads environment variables and the user's UI language through the wide Windows calls and
 * returns both as UTF-8.
 */
#include "platform/user_language.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace bcd::platform {

std::optional<std::string> environment_value(std::string_view name) {
  std::optional<std::wstring> wide_name = win32::wide_from_utf8(name);
  if (!wide_name) return std::nullopt;
  DWORD size = GetEnvironmentVariableW(wide_name->c_str(), nullptr, 0);
  // The size counts the terminating zero, so 0 (unset) and 1 (empty) both give none.
  if (size <= 1) return std::nullopt;
  std::wstring value(size, L'\0');
  DWORD length = GetEnvironmentVariableW(wide_name->c_str(), value.data(), size);
  // The second call returns the length without the zero; a length at or above size means the value
  // grew between the two calls.
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return win32::utf8_from_wide(value);
}

std::optional<std::string> user_language() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                       LOCALE_NAME_MAX_LENGTH, 0) == 0) {
    return std::nullopt;
  }
  return win32::utf8_from_wide(name);
}

}  // namespace bcd::platform
