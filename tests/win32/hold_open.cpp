// Holds a file open as a running game holds its list file: reading, with
// others allowed to read and write but not to delete or rename it.
// `hold_open PATH` says "held" on its standard output once the file is open,
// and lets it go when its standard input ends. `hold_open --folder DIR`
// holds a game folder as a running pack does.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/folder_lock.h"
#include "platform/win32/wide_text.h"

int wmain(int argc, wchar_t** argv) {
  std::optional<bcd::platform::FolderLock> folder;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (argc == 3 && std::wstring(argv[1]) == L"--folder") {
    folder.emplace();
    if (folder->take(bcd::platform::win32::utf8_from_wide(argv[2])) !=
        bcd::platform::LockResult::held) {
      return 1;
    }
  } else if (argc == 2) {
    file = ::CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
  } else {
    return 2;
  }
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  return 0;
}
