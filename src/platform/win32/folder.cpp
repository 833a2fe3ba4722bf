#include "platform/folder.h"

#include <windows.h>

#include <memory>

namespace bcd::platform {
namespace {

EntryKind kind_from_attributes(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::other;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::other;
  return EntryKind::regular;
}

std::string join(std::string_view dir, std::string_view name) {
  std::string path(dir);
  path += '\\';
  path += name;
  return path;
}

}  // namespace

EntryKind kind_of(std::string_view path) {
  DWORD attributes = ::GetFileAttributesA(std::string(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::missing
                                                                          : EntryKind::other;
  }
  return kind_from_attributes(attributes);
}

EntryKind kind_of(const OutputDirectory& dir, Piece name) {
  return kind_of(join(dir.fs_name(), name.bytes));
}

std::optional<std::vector<FolderEntry>> list_folder(std::string_view path) {
  if (kind_of(path) != EntryKind::directory) return std::nullopt;
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA(join(path, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<FolderEntry>{};
    return std::nullopt;
  }
  auto find_close = [](HANDLE handle) { ::FindClose(handle); };
  std::unique_ptr<void, decltype(find_close)> closer(search, find_close);
  std::vector<FolderEntry> entries;
  do {
    std::string_view name = found.cFileName;
    if (name == "." || name == "..") continue;
    std::int64_t size = (static_cast<std::int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    entries.push_back({std::string(name), kind_from_attributes(found.dwFileAttributes), size});
  } while (::FindNextFileA(search, &found));
  if (::GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
  return entries;
}

std::optional<std::string> folder_own_name(std::string_view path) {
  std::string full(MAX_PATH, '\0');
  for (;;) {
    DWORD n = ::GetFullPathNameA(std::string(path).c_str(), static_cast<DWORD>(full.size()),
                                 full.data(), nullptr);
    if (n == 0) return std::nullopt;
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n);
  }
  while (!full.empty() && (full.back() == '\\' || full.back() == '/')) full.pop_back();
  std::size_t cut = full.find_last_of("\\/:");
  std::string tail = cut == std::string::npos ? full : full.substr(cut + 1);
  if (tail.empty()) return std::nullopt;
  return tail;
}

void remove_empty_folder(const OutputDirectory& dir, Piece name) {
  ::RemoveDirectoryA(join(dir.fs_name(), name.bytes).c_str());
}

std::optional<std::int64_t> file_size(const InputFile& file) {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(reinterpret_cast<HANDLE>(file.handle().get()), &size)) return std::nullopt;
  return size.QuadPart;
}

}  // namespace bcd::platform
