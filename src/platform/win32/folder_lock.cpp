#include "platform/folder_lock.h"

#include <windows.h>

#include <cwchar>

namespace bcd::platform {

// A named mutex for the folder's identity, so that every spelling of the
// folder meets the same one. Nothing is written into the folder, and the
// system drops the mutex with its last handle, a killed process's too.
LockResult FolderLock::take(std::string_view path) {
  std::optional<FileId> id = directory_id(path.empty() ? "." : path);
  if (!id) return LockResult::no_folder;
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\bcdfolder-%016llx-%016llx",
                static_cast<unsigned long long>(id->volume),
                static_cast<unsigned long long>(id->index));
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name);
  if (mutex == nullptr) return LockResult::held;
  bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
  Handle owned(reinterpret_cast<std::intptr_t>(mutex));
  if (existed) return LockResult::busy;
  handle_ = std::move(owned);
  return LockResult::held;
}

}  // namespace bcd::platform
