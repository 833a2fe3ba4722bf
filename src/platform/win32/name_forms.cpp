#include "platform/name_forms.h"

#include <windows.h>

namespace bcd::platform {
namespace {

constexpr UINT kShiftJis = 932;

std::optional<std::wstring> to_wide(UINT code_page, std::string_view bytes) {
  if (bytes.empty()) return std::wstring();
  int size = static_cast<int>(bytes.size());
  int length =
      ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
  return wide;
}

// No best fit and no default character: a character without a Shift_JIS
// form fails the conversion.
std::optional<std::string> to_shift_jis(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  int size = static_cast<int>(wide.size());
  BOOL used_default = FALSE;
  int length = ::WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                     nullptr, &used_default);
  if (length <= 0 || used_default) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(kShiftJis, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                        nullptr, &used_default);
  if (used_default) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> shift_jis_form(std::string_view native_name) {
  std::optional<std::wstring> wide = to_wide(CP_ACP, native_name);
  if (!wide) return std::nullopt;
  return to_shift_jis(*wide);
}

// Names reach the file system as their bytes, read in the ANSI code page.
std::string native_form(std::string_view shift_jis_name) {
  return std::string(shift_jis_name);
}

std::string name_key(std::string_view native_name) {
  std::string key(native_name);
  for (std::size_t i = 0; i < key.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(key[i]);
    if (::IsDBCSLeadByte(c) && i + 1 < key.size()) {
      ++i;  // a trail byte is no letter
    } else if (c >= 'a' && c <= 'z') {
      key[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return key;
}

}  // namespace bcd::platform
