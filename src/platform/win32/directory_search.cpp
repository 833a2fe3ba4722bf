#include "platform/directory_search.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {
namespace {

wchar_t ascii_upper(wchar_t c) {
  return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// The pattern also matches through 8.3 short names, so "data.bclx" (short
// name DATA~1.BCL) would come along; only long names that end in .bcl count.
// Only ASCII letters fold, whatever the system's own case rules.
bool has_list_suffix(std::wstring_view name) {
  constexpr std::wstring_view kSuffix = L".BCL";
  if (name.size() < kSuffix.size()) return false;
  std::wstring_view end = name.substr(name.size() - kSuffix.size());
  return std::equal(end.begin(), end.end(), kSuffix.begin(),
                    [](wchar_t a, wchar_t b) { return ascii_upper(a) == b; });
}

}  // namespace

std::vector<DirEntry> find_list_files(std::string_view dir) {
  std::vector<DirEntry> entries;
  std::optional<std::wstring> pattern = win32::wide_from_utf8(dir);
  if (!pattern) return entries;
  *pattern += L"\\*.bcl";
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW(win32::system_path(*pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    // The name exactly as the system gave it, to be opened as it is.
    if (has_list_suffix(found.cFileName)) {
      entries.push_back({win32::utf8_from_wide(found.cFileName),
                         static_cast<std::uint32_t>(found.dwFileAttributes)});
    }
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return entries;
}

}  // namespace bcd::platform
