#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/file.h"
#include "platform/temp_name.h"
#include "platform/win32/file_id.h"
#include "platform/win32/system_name.h"

namespace bcd::platform {
namespace {

wchar_t ascii_upper(wchar_t c) {
  return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool is_port_digit(wchar_t c) {
  return (c >= L'1' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

// CON, NUL, COM1... name a device in every directory, whatever extension
// follows, so a file "written" there would reach the device instead.
bool is_device_name(std::wstring_view name) {
  std::wstring base(name.substr(0, std::min(name.find(L'.'), name.size())));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), ascii_upper);
  for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
    if (base == device) return true;
  }
  return base.size() == 4 && (base.starts_with(L"COM") || base.starts_with(L"LPT")) &&
         is_port_digit(base[3]);
}

// A name that would leave its directory, name a stream or a device, or name
// no file at all.
bool is_unsafe_component(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return true;
  if (name.find_first_of(L"\\/:") != std::wstring::npos) return true;
  return is_device_name(name);
}

// Something other than a plain writable file stands in the way: replacing it
// would drop a link or a directory, or override a mark the user set on purpose.
bool blocked_by_existing(const std::wstring& path) {
  constexpr DWORD kBlocking = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                              FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                              FILE_ATTRIBUTE_SYSTEM;
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES || (attributes & kBlocking) != 0;
}

bool may_replace(const std::wstring& path, std::span<const FileId> keep) {
  if (blocked_by_existing(path)) return false;
  std::optional<FileId> id = win32::id_of_path(path);
  return id && std::find(keep.begin(), keep.end(), *id) == keep.end();
}

bool is_directory(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Names are kept as their bytes, as the directory's is.
std::wstring join(const OutputDirectory& dir, std::string_view name) {
  return win32::system_name(dir.fs_name()) + L'\\' + win32::system_name(name);
}

// Only a new file: an existing one is never opened for writing.
HANDLE create_new(const std::wstring& path) {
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
    HANDLE file = create_new(join(dir, name));
    if (file != INVALID_HANDLE_VALUE) return {file, std::move(name)};
    DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return {};
}

}  // namespace

// Files are made by their path inside the directory, so no handle is kept.
std::optional<OutputDirectory> OutputDirectory::make(Piece name) {
  std::wstring fs = win32::system_name(name.bytes);
  if (is_unsafe_component(fs)) return std::nullopt;
  if (!::CreateDirectoryW(fs.c_str(), nullptr) &&
      (::GetLastError() != ERROR_ALREADY_EXISTS || !is_directory(fs))) {
    return std::nullopt;
  }
  return OutputDirectory(Handle(), std::string(name.bytes));
}

std::optional<OutputDirectory> OutputDirectory::open(std::string_view path) {
  if (!is_directory(win32::system_name(path))) return std::nullopt;
  return OutputDirectory(Handle(), std::string(path));
}

std::optional<OutputDirectory> OutputDirectory::make_inside(const OutputDirectory& parent,
                                                            Piece name) {
  if (is_unsafe_component(win32::system_name(name.bytes))) return std::nullopt;
  std::wstring path = join(parent, name.bytes);
  // A link or junction in the way is not followed.
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (!::CreateDirectoryW(path.c_str(), nullptr) &&
      (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
       (attributes & FILE_ATTRIBUTE_REPARSE_POINT))) {
    return std::nullopt;
  }
  return OutputDirectory(Handle(), parent.fs_name() + '\\' + std::string(name.bytes));
}

std::optional<OutputFile> OutputFile::create(const OutputDirectory& dir, Piece name,
                                             std::span<const FileId> keep) {
  if (is_unsafe_component(win32::system_name(name.bytes))) return std::nullopt;
  std::wstring path = join(dir, name.bytes);
  HANDLE file = create_new(path);
  if (file != INVALID_HANDLE_VALUE) {
    return OutputFile(Handle(reinterpret_cast<std::intptr_t>(file)), dir, std::string(name.bytes),
                      {});
  }
  DWORD error = ::GetLastError();
  if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return std::nullopt;
  if (!may_replace(path, keep)) return std::nullopt;
  Temporary temp = create_temporary(dir);
  if (temp.file == INVALID_HANDLE_VALUE) return std::nullopt;
  return OutputFile(Handle(reinterpret_cast<std::intptr_t>(temp.file)), dir,
                    std::string(name.bytes), std::move(temp.name));
}

std::optional<OutputFile> OutputFile::create_replacement(const OutputDirectory& dir, Piece name) {
  if (is_unsafe_component(win32::system_name(name.bytes))) return std::nullopt;
  Temporary temp = create_temporary(dir);
  if (temp.file == INVALID_HANDLE_VALUE) return std::nullopt;
  OutputFile file(Handle(reinterpret_cast<std::intptr_t>(temp.file)), dir, std::string(name.bytes),
                  std::move(temp.name));
  file.durable_ = true;
  return file;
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

bool OutputFile::commit() {
  if (!open_) return false;
  HANDLE file = reinterpret_cast<HANDLE>(handle_.release());
  bool flushed = !durable_ || ::FlushFileBuffers(file) != 0;
  bool closed = ::CloseHandle(file) != 0 && flushed;
  bool placed =
      closed && (temp_name_.empty() ||
                 ::MoveFileExW(join(*dir_, temp_name_).c_str(), join(*dir_, fs_name_).c_str(),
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
  ::DeleteFileW(join(*dir_, temp_name_.empty() ? fs_name_ : temp_name_).c_str());
}

}  // namespace bcd::platform
