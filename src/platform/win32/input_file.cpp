/*
 * Opens a file inside a folder for reading, then reads it either from the current position or from
 * a given offset. The name is joined to the widened folder through joined_path before the open,
 * and open_listed treats its name as native. Each ReadFile call asks for at most 1 GiB.
 */
#include <windows.h>

#include <algorithm>

#include "platform/file.h"
#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {

std::optional<InputFile> InputFile::open(std::string_view dir, Piece name) {
  std::optional<std::wstring> wide_dir = win32::wide_from_utf8(dir);
  std::optional<std::wstring> path = wide_dir ? win32::joined_path(*wide_dir, name) : std::nullopt;
  if (!path) return std::nullopt;
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open at all.
  HANDLE file = ::CreateFileW(win32::system_path(*path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  // Any failure, whether a missing name or a directory, gives no file.
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  Handle handle(reinterpret_cast<std::intptr_t>(file));
  // Device names are refused before the open; this catches any other way
  // the name may have reached something that is no file on a disk.
  if (::GetFileType(file) != FILE_TYPE_DISK) return std::nullopt;
  return InputFile(std::move(handle));
}

std::optional<InputFile> InputFile::open_listed(std::string_view dir, std::string_view name) {
  return open(dir, native(name));
}

std::ptrdiff_t InputFile::read(std::span<char> buffer) {
  // ReadFile takes a 32-bit count, so a larger buffer is read short and the caller asks again.
  DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
  DWORD got = 0;
  if (!::ReadFile(reinterpret_cast<HANDLE>(handle_.get()), buffer.data(), want, &got, nullptr)) {
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

std::ptrdiff_t InputFile::read_at(std::int64_t offset, std::span<char> buffer) {
  HANDLE file = reinterpret_cast<HANDLE>(handle_.get());
  LARGE_INTEGER position;
  position.QuadPart = offset;
  // This moves the handle's single file position, so a later read continues after this one.
  if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return -1;
  std::size_t done = 0;
  // Reads until the buffer is full or the file ends: asking for 10 bytes at 4 before the end
  // returns 4.
  while (done < buffer.size()) {
    std::ptrdiff_t got = read(buffer.subspan(done));
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::ptrdiff_t>(done);
}

}  // namespace bcd::platform
