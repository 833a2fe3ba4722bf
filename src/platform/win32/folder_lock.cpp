#include "platform/folder_lock.h"

#include <windows.h>

#include <string>

#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {

// A folder cannot be locked itself: a hidden file in it, opened with no
// sharing, is. The system deletes it when its last handle closes, which a
// killed process's handles do too.
LockResult FolderLock::take(std::string_view path) {
  std::optional<std::wstring> wide = win32::wide_from_utf8(path.empty() ? "." : path);
  if (!wide) return LockResult::no_folder;
  std::wstring folder = std::move(*wide);
  DWORD attributes = ::GetFileAttributesW(win32::system_path(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return LockResult::no_folder;
  }
  if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  HANDLE handle = ::CreateFileW(win32::system_path(folder + L".bcdlock").c_str(),
                                GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return ::GetLastError() == ERROR_SHARING_VIOLATION ? LockResult::busy : LockResult::held;
  }
  handle_ = Handle(reinterpret_cast<std::intptr_t>(handle));
  return LockResult::held;
}

}  // namespace bcd::platform
