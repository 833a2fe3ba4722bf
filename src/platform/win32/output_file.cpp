#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/file.h"
#include "platform/temp_name.h"
#include "platform/win32/file_id.h"
#include "platform/win32/output_path.h"
#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {
namespace {

// Something other than a plain writable file stands in the way: replacing it
// would drop a link or a directory, or override a mark the user set on purpose.
bool blocked_by_existing(const std::wstring& path) {
  constexpr DWORD kBlocking = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                              FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                              FILE_ATTRIBUTE_SYSTEM;
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & kBlocking) != 0;
}

// A refusal sets the last error as the system would have, for the message's
// reason.
bool may_replace(const std::wstring& path, std::span<const FileId> keep) {
  if (blocked_by_existing(path)) {
    // A folder, a link or a read-only file; a name that is gone keeps its error.
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
      ::SetLastError(ERROR_ACCESS_DENIED);
    }
    return false;
  }
  std::optional<FileId> id = win32::id_of_path(path);
  if (!id) return false;
  if (std::find(keep.begin(), keep.end(), *id) == keep.end()) return true;
  ::SetLastError(ERROR_FILE_EXISTS);  // a file the run reads from
  return false;
}

bool is_directory(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The name Windows will store `name` under (see single_component), as
// UTF-8; none when it cannot be a plain file of a directory.
std::optional<std::string> stored_name(Piece name) {
  std::optional<std::wstring> stored = win32::single_component(name);
  if (!stored) return std::nullopt;
  return win32::utf8_from_wide(*stored);
}

// Only a new file: an existing one is never opened for writing.
HANDLE create_new_file(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE && ::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

struct Temporary {
  HANDLE file = INVALID_HANDLE_VALUE;
  std::string name;
};

// A new file under a name nobody uses, in the same directory (so the move
// that puts it in place never crosses volumes).
Temporary create_temporary(const OutputDirectory& dir) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = next_temp_name();
    HANDLE file = create_new_file(win32::output_path(dir, name));
    if (file != INVALID_HANDLE_VALUE) return {file, std::move(name)};
    DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return {};
}

}  // namespace

// Files are made by their path inside the directory, so no handle is kept.
// The name is the one Windows stores (without trailing spaces and dots), so
// the members' paths name the very directory that was made.
std::optional<OutputDirectory> OutputDirectory::make(Piece name) {
  std::optional<std::string> stored = stored_name(name);
  if (!stored) return std::nullopt;
  std::wstring path = win32::system_path(*win32::wide_from_utf8(*stored));
  if (!::CreateDirectoryW(path.c_str(), nullptr) &&
      (::GetLastError() != ERROR_ALREADY_EXISTS || !is_directory(path))) {
    return std::nullopt;
  }
  return OutputDirectory(Handle(), std::move(*stored));
}

std::optional<OutputDirectory> OutputDirectory::open(std::string_view path) {
  std::optional<std::wstring> wide = win32::wide_from_utf8(path);
  if (!wide || !is_directory(win32::system_path(*wide))) return std::nullopt;
  return OutputDirectory(Handle(), std::string(path));
}

std::optional<OutputDirectory> OutputDirectory::make_inside(const OutputDirectory& parent,
                                                            Piece name) {
  std::optional<std::string> stored = stored_name(name);
  if (!stored) return std::nullopt;
  std::wstring path = win32::output_path(parent, *stored);
  // A link or junction in the way is not followed.
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (!::CreateDirectoryW(path.c_str(), nullptr) &&
      (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
       (attributes & FILE_ATTRIBUTE_REPARSE_POINT))) {
    return std::nullopt;
  }
  return OutputDirectory(Handle(), parent.fs_name() + '\\' + *stored);
}

std::optional<OutputDirectory> OutputDirectory::open_inside(const OutputDirectory& parent,
                                                            std::string_view fs_name) {
  if (fs_name.empty() || fs_name == "." || fs_name == ".." ||
      fs_name.find_first_of("/\\:") != std::string_view::npos) {
    return std::nullopt;
  }
  DWORD attributes = ::GetFileAttributesW(win32::output_path(parent, fs_name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return std::nullopt;
  }
  return OutputDirectory(Handle(), parent.fs_name() + '\\' + std::string(fs_name));
}

std::optional<OutputFile> OutputFile::create_new(const OutputDirectory& dir, Piece name,
                                                 bool& exists) {
  exists = false;
  std::optional<std::string> stored = stored_name(name);
  if (!stored) return std::nullopt;
  HANDLE file = create_new_file(win32::output_path(dir, *stored));
  if (file != INVALID_HANDLE_VALUE) {
    return OutputFile(Handle(reinterpret_cast<std::intptr_t>(file)), dir, std::move(*stored), {});
  }
  DWORD error = ::GetLastError();
  exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
  return std::nullopt;
}

std::optional<OutputFile> OutputFile::create(const OutputDirectory& dir, Piece name,
                                             std::span<const FileId> keep) {
  bool exists = false;
  std::optional<OutputFile> file = create_new(dir, name, exists);
  if (file || !exists) return file;
  std::optional<std::string> stored = stored_name(name);
  if (!stored || !may_replace(win32::output_path(dir, *stored), keep)) return std::nullopt;
  Temporary temp = create_temporary(dir);
  if (temp.file == INVALID_HANDLE_VALUE) return std::nullopt;
  return OutputFile(Handle(reinterpret_cast<std::intptr_t>(temp.file)), dir, std::move(*stored),
                    std::move(temp.name));
}

std::optional<OutputFile> OutputFile::create_replacement(const OutputDirectory& dir, Piece name) {
  std::optional<std::string> stored = stored_name(name);
  if (!stored) return std::nullopt;
  Temporary temp = create_temporary(dir);
  if (temp.file == INVALID_HANDLE_VALUE) return std::nullopt;
  OutputFile file(Handle(reinterpret_cast<std::intptr_t>(temp.file)), dir, std::move(*stored),
                  std::move(temp.name));
  file.durable_ = true;
  return file;
}

std::optional<OutputFile> OutputFile::create_whole(const OutputDirectory& dir, Piece name,
                                                   std::span<const FileId> keep) {
  std::optional<std::string> stored = stored_name(name);
  if (!stored) return std::nullopt;
  std::wstring path = win32::output_path(dir, *stored);
  bool exists = ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (exists && !may_replace(path, keep)) return std::nullopt;
  return create_replacement(dir, name);
}

bool OutputFile::write(std::span<const char> bytes) {
  HANDLE file = reinterpret_cast<HANDLE>(handle_.get());
  while (!bytes.empty()) {
    DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), want, &written, nullptr) || written == 0) return false;
    bytes = bytes.subspan(written);
  }
  return true;
}

bool OutputFile::close_flushed() {
  HANDLE file = reinterpret_cast<HANDLE>(handle_.release());
  bool flushed = !durable_ || ::FlushFileBuffers(file) != 0;
  return ::CloseHandle(file) != 0 && flushed;
}

bool OutputFile::commit() {
  if (!open_) return false;
  bool closed = closed_ || close_flushed();
  bool placed = closed && (temp_name_.empty() ||
                           ::MoveFileExW(win32::output_path(*dir_, temp_name_).c_str(),
                                         win32::output_path(*dir_, fs_name_).c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);
  if (!placed) {
    discard();
    return false;
  }
  open_ = false;
  return true;
}

void OutputFile::discard() {
  if (!open_) return;
  open_ = false;
  handle_ = Handle();
  ::DeleteFileW(win32::output_path(*dir_, temp_name_.empty() ? fs_name_ : temp_name_).c_str());
}

}  // namespace bcd::platform
