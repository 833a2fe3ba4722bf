// Files the packer writes whole and puts in place only once complete.
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/file.h"

namespace bcd::platform {
namespace {

// A directory counts only when its attributes can be read, carry the directory bit and carry no
// reparse point, so a junction or a link to a directory is not taken.
bool is_directory(const std::string& path) {
  DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Accepts only a single name inside a directory: refuses empty, "." and "..", and any backslash,
// slash or colon, which would leave the directory or name a stream.
bool is_plain_component(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

// Joins in the narrow form for the A functions; callers pass names checked by is_plain_component
// or built by temporary_name.
std::string join(const OutputDirectory& dir, std::string_view name) {
  std::string path = dir.fs_name();
  path += '\\';
  path += name;
  return path;
}

// A name of its own beside the target: the process id and a counter keep
// two runs and two files apart.
std::string temporary_name(std::string_view target, unsigned attempt) {
  // Shared by every call in the process. For example, target "a.bin", process id 42, counter 3 and
  // attempt 0 give ".a.bin.42-3-0.tmp".
  static std::atomic<unsigned> counter{0};
  return "." + std::string(target) + "." + std::to_string(::GetCurrentProcessId()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(attempt) + ".tmp";
}

}  // namespace

// Accepts any existing directory by path, reparse points included, unlike make_inside; the
// directory is kept by name with a default Handle.
std::optional<OutputDirectory> OutputDirectory::open(std::string_view path) {
  std::string fs(path);
  DWORD attributes = ::GetFileAttributesA(fs.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  return OutputDirectory(Handle(), std::move(fs));
}

std::optional<OutputDirectory> OutputDirectory::make_inside(const OutputDirectory& parent,
                                                            Piece name) {
  if (!is_plain_component(name.bytes)) return std::nullopt;
  std::string path = join(parent, name.bytes);
  // An existing directory of that name is accepted, so a second run reuses it; a create that fails
  // for any other reason gives none.
  if (!::CreateDirectoryA(path.c_str(), nullptr) && !is_directory(path)) return std::nullopt;
  // Also checked after a successful create, so only a plain directory, never a reparse point, is
  // returned.
  if (!is_directory(path)) return std::nullopt;
  return OutputDirectory(Handle(), std::move(path));
}

std::optional<OutputFile> OutputFile::create_replacement(const OutputDirectory& dir, Piece name) {
  if (!is_plain_component(name.bytes)) return std::nullopt;
  std::string target(name.bytes);
  // Up to 100 names are tried. CREATE_NEW fails with ERROR_FILE_EXISTS when a name is taken, and
  // only that error moves on to the next attempt.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = temporary_name(target, attempt);
    HANDLE file = ::CreateFileA(join(dir, temporary).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      return OutputFile(Handle(reinterpret_cast<std::intptr_t>(file)), dir, std::move(temporary),
                        std::move(target));
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

// Flushes, drops the handle, then renames the temporary file over the target; when the flush or
// the move fails, the temporary file is deleted and false returned.
bool OutputFile::commit() {
  HANDLE file = reinterpret_cast<HANDLE>(handle_.get());
  bool written = ::FlushFileBuffers(file) != 0;
  // Dropped before the move: the file was opened with read sharing only, so a handle left open
  // would block the rename.
  handle_ = Handle();
  std::string from = join(*dir_, fs_name_);
  // MOVEFILE_REPLACE_EXISTING puts the new file over an old target in one step, and
  // MOVEFILE_WRITE_THROUGH makes the call return only once the move is on disk.
  if (written && ::MoveFileExA(from.c_str(), join(*dir_, target_).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  ::DeleteFileA(from.c_str());
  return false;
}

}  // namespace bcd::platform
