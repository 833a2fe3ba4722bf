/*
 * Answers questions about folders and their entries: what kind of thing a name is, what a folder
 * holds, a folder's own last name, and an open file's size. It also creates folder paths and
 * removes empty folders. UTF-8 paths are widened and passed through system_path before each call,
 * and the names found come back as UTF-8. Links, devices and names that cannot be read all count
 * as other.
 */
#include "platform/folder.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/name_forms.h"
#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {
namespace {

EntryKind kind_from_attributes(DWORD attributes) {
  // Reparse points are tested first, so a junction counts as other even though it also carries the
  // directory bit.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::other;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::other;
  return EntryKind::regular;
}

EntryKind kind_at(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(win32::system_path(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = ::GetLastError();
    // Only a plainly absent name reads as missing; an error such as ERROR_ACCESS_DENIED gives
    // other.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::missing
                                                                          : EntryKind::other;
  }
  return kind_from_attributes(attributes);
}

// `name` in `dir` under the name Windows stores it as; none when it can be
// no file of that directory.
std::optional<std::wstring> path_in(const OutputDirectory& dir, Piece name) {
  std::optional<std::wstring> path = win32::wide_from_utf8(dir.fs_name());
  std::optional<std::wstring> stored = win32::single_component(name);
  if (!path || !stored) return std::nullopt;
  return *path + L'\\' + *stored;
}

}  // namespace

// The file system itself ignores letter case: only the native form is due.
std::string existing_spelling(const OutputDirectory&, Piece name) {
  if (name.encoding == Encoding::native) return std::string(name.bytes);
  return native_form(name.bytes);
}

EntryKind kind_of(const OutputDirectory& dir, Piece name) {
  std::optional<std::wstring> path = path_in(dir, name);
  // A name that cannot be a single component of the folder counts as other, not missing.
  return path ? kind_at(*path) : EntryKind::other;
}

std::optional<std::vector<FolderEntry>> list_folder(std::string_view path) {
  std::optional<std::wstring> pattern = win32::wide_from_utf8(path);
  // Checking first keeps a file or a missing path from passing as an empty folder.
  if (!pattern || kind_at(*pattern) != EntryKind::directory) return std::nullopt;
  *pattern += L"\\*";
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(win32::system_path(*pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    // A search that matches nothing at all is an empty folder, not a failure.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<FolderEntry>{};
    return std::nullopt;
  }
  auto find_close = [](HANDLE handle) { ::FindClose(handle); };
  std::unique_ptr<void, decltype(find_close)> closer(search, find_close);
  std::vector<FolderEntry> entries;
  do {
    std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    std::int64_t size = (static_cast<std::int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    entries.push_back(
        {win32::utf8_from_wide(name), kind_from_attributes(found.dwFileAttributes), size});
  } while (::FindNextFileW(search, &found));
  // The loop stops on any error, and only ERROR_NO_MORE_FILES means the listing is complete, so a
  // partial list is never returned.
  if (::GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
  return entries;
}

std::optional<std::string> folder_own_name(std::string_view path) {
  std::optional<std::wstring> wide = win32::wide_from_utf8(path);
  if (!wide) return std::nullopt;
  std::optional<std::wstring> absolute = win32::full_path(*wide);
  if (!absolute) return std::nullopt;
  std::wstring full = std::move(*absolute);
  while (!full.empty() && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  // For "C:\a\b\" the tail is "b"; a drive root "C:\" becomes "C:", leaves nothing after the
  // colon, and gives no name.
  std::size_t cut = full.find_last_of(L"\\/:");
  std::wstring tail = cut == std::wstring::npos ? full : full.substr(cut + 1);
  if (tail.empty()) return std::nullopt;
  return win32::utf8_from_wide(tail);
}

bool make_folder_path(std::string_view path) {
  std::optional<std::wstring> wide = win32::wide_from_utf8(path);
  if (!wide) return false;
  std::optional<std::wstring> full = win32::full_path(*wide);
  if (!full) return false;
  std::error_code error;
  // The error is ignored: the path counts as made if it is a directory afterwards, even when it
  // was there already.
  std::filesystem::create_directories(*full, error);
  return std::filesystem::is_directory(*full, error);
}

void remove_empty_folder(const OutputDirectory& dir, Piece name) {
  if (std::optional<std::wstring> path = path_in(dir, name)) {
    ::RemoveDirectoryW(win32::system_path(*path).c_str());
  }
}

std::optional<std::int64_t> file_size(const InputFile& file) {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(reinterpret_cast<HANDLE>(file.handle().get()), &size)) return std::nullopt;
  return size.QuadPart;
}

}  // namespace bcd::platform
