#include "platform/file_moves.h"

#include <windows.h>

#include "platform/win32/file_id.h"
#include "platform/win32/output_path.h"
#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {

// A file held open without delete sharing (a running game's list file)
// cannot be moved: the move fails and the caller puts back what it did. A
// read-only file is not moved either: Windows would not replace it, and
// could not remove it once it was moved aside.
MoveResult move_file(const OutputDirectory& dir, const std::string& from, const std::string& to,
                     bool replace) {
  DWORD attributes = ::GetFileAttributesW(win32::output_path(dir, from).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) {
    return MoveResult::failed;
  }
  DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (::MoveFileExW(win32::output_path(dir, from).c_str(), win32::output_path(dir, to).c_str(),
                    flags)) {
    // Wine reports a move onto a link to the file itself as done, and
    // leaves both names as they were: `to` was taken after all.
    if (!replace && name_taken(dir, from)) return MoveResult::target_exists;
    return MoveResult::moved;
  }
  DWORD error = ::GetLastError();
  bool taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
  return !replace && taken ? MoveResult::target_exists : MoveResult::failed;
}

bool remove_file(const OutputDirectory& dir, const std::string& name) {
  return ::DeleteFileW(win32::output_path(dir, name).c_str()) != 0;
}

bool name_taken(const OutputDirectory& dir, const std::string& name) {
  if (::GetFileAttributesW(win32::output_path(dir, name).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  DWORD error = ::GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool name_too_long(const OutputDirectory& dir, const std::string& name) {
  if (::GetFileAttributesW(win32::output_path(dir, name).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  DWORD error = ::GetLastError();
  return error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_INVALID_NAME;
}

// Every move above is written through already.
void sync_directory(const OutputDirectory&) {}

// A file that could not be replaced after all gets no second name: one
// held open without delete sharing (a running game's list file) or
// read-only could not lose that name again when the change is undone.
LinkResult link_file(const OutputDirectory& dir, const std::string& from, const std::string& to) {
  std::wstring path = win32::output_path(dir, from);
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) {
    return LinkResult::failed;
  }
  HANDLE probe =
      ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return LinkResult::failed;
  ::CloseHandle(probe);
  if (::CreateHardLinkW(win32::output_path(dir, to).c_str(), win32::output_path(dir, from).c_str(),
                        nullptr)) {
    return LinkResult::linked;
  }
  switch (::GetLastError()) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return LinkResult::target_exists;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return LinkResult::unsupported;
    default:
      return LinkResult::failed;
  }
}

std::optional<FileStamp> stamp_of(const OutputDirectory& dir, const std::string& name) {
  HANDLE handle = ::CreateFileW(win32::output_path(dir, name).c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  Handle owned(reinterpret_cast<std::intptr_t>(handle));
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return std::nullopt;
  }
  return FileStamp{(static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                   static_cast<std::int64_t>(
                       (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow)};
}

std::optional<std::uint64_t> folder_index(const OutputDirectory& dir) {
  std::optional<FileId> id = dir.id();
  if (!id) return std::nullopt;
  return id->index;
}

std::optional<std::vector<std::string>> names_in(const OutputDirectory& dir) {
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(win32::output_path(dir, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<std::string> names;
  do {
    std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    names.push_back(win32::utf8_from_wide(name));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

}  // namespace bcd::platform
