#include "platform/file_moves.h"

#include <windows.h>

#include "platform/win32/output_path.h"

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

// Every move above is written through already.
void sync_directory(const OutputDirectory&) {}

}  // namespace bcd::platform
