/*
 * Builds file identities from open handles, wide paths and UTF-8 directory paths. Each identity
 * pairs the volume serial number with the 64-bit file index, so callers can compare identities.
 * Each path form opens a handle that asks for no access, reads the identity through id_of_handle,
 * and lets a Handle close it on return. InputFile and OutputDirectory reuse these functions for
 * their own identities.
 */
#include "platform/win32/file_id.h"

#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {

std::optional<FileId> win32::id_of_handle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info)) {
    return std::nullopt;
  }
  // The index halves are joined high over low: high 0x1 and low 0x2 give 0x100000002.
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<FileId> win32::id_of_path(const std::wstring& path) {
  // No access asked for: only the attributes are read, and a directory opens
  // only with backup semantics.
  HANDLE handle = ::CreateFileW(
      path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  // Held only so that the handle is closed once the identity has been read.
  Handle owned(reinterpret_cast<std::intptr_t>(handle));
  return id_of_handle(handle);
}

std::optional<FileId> directory_id(std::string_view dir) {
  std::optional<std::wstring> wide = win32::wide_from_utf8(dir);
  if (!wide) return std::nullopt;
  std::wstring path = std::move(*wide);
  // A drive letter alone ("C:") would name that drive's current directory.
  if (path.empty() || (path.back() != L'\\' && path.back() != L'/')) path += L'\\';
  HANDLE handle = ::CreateFileW(win32::system_path(path).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  Handle owned(reinterpret_cast<std::intptr_t>(handle));
  return win32::id_of_handle(handle);
}

std::optional<FileId> InputFile::id() const {
  return win32::id_of_handle(reinterpret_cast<HANDLE>(handle_.get()));
}

// Looked up anew by the directory's name on each call, since no directory handle is kept.
std::optional<FileId> OutputDirectory::id() const {
  return directory_id(fs_name_);
}

}  // namespace bcd::platform
