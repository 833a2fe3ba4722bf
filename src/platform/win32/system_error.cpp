#include "platform/system_error.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace bcd::platform {
namespace {

// The system's text for `code` in the language `id`; empty where the system
// has no text of it in that language.
std::wstring message_in(DWORD code, DWORD id) {
  wchar_t* buffer = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, id, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
  if (buffer) LocalFree(buffer);
  return text;
}

}  // namespace

SystemError last_system_error() {
  return {static_cast<std::uint32_t>(GetLastError())};
}

std::string system_error_text(SystemError error, std::string_view language) {
  if (error.code == 0) return {};
  DWORD id = language == "ja" ? MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN)
                              : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  std::wstring text = message_in(error.code, id);
  if (text.empty()) text = message_in(error.code, 0);  // the system's own language
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.' || text.back() == L'\x3002')) {
    text.pop_back();
  }
  return win32::utf8_from_wide(text);
}

}  // namespace bcd::platform
