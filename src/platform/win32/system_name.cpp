/*
 * Decodes name bytes to UTF-16 by the ANSI code page. A first MultiByteToWideChar call counts the
 * characters and a second fills them in; a failed count gives an empty string.
 */
#include "platform/win32/system_name.h"

#include <windows.h>

#include <algorithm>

namespace bcd::platform::win32 {

std::wstring system_name(std::string_view bytes) {
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  int length = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

}  // namespace bcd::platform::win32
