/*
 * Reports the bytes free to the caller on the volume holding a UTF-8 path; none when the path does
 * not convert or the query fails.
 */
#include "platform/disk_space.h"

#include <windows.h>

#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {

std::optional<std::uint64_t> free_space(std::string_view path) {
  std::optional<std::wstring> wide = win32::wide_from_utf8(path);
  if (!wide) return std::nullopt;
  std::wstring folder = std::move(*wide);
  // The query wants a directory, so one backslash is added: "D:" becomes "D:\".
  if (folder.empty() || (folder.back() != L'\\' && folder.back() != L'/')) folder += L'\\';
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(win32::system_path(folder).c_str(), &available, nullptr, nullptr)) {
    return std::nullopt;
  }
  return available.QuadPart;
}

}  // namespace bcd::platform
