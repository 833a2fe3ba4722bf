#include "platform/console_window.h"

#include <windows.h>

namespace bcd::platform {
namespace {

StreamKind kind_of(HANDLE stream) {
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return StreamKind::other;
  DWORD mode = 0;
  if (::GetConsoleMode(stream, &mode)) return StreamKind::console;
  switch (::GetFileType(stream)) {
    case FILE_TYPE_DISK:
      return StreamKind::file;
    case FILE_TYPE_PIPE:
      return StreamKind::pipe;
    default:
      return StreamKind::other;  // NUL and other character devices
  }
}

}  // namespace

ConsoleFacts console_facts() {
  // Room for two is enough: only whether this process is alone matters. A
  // longer list gives its full length back without filling the array.
  DWORD processes[2];
  ConsoleFacts facts;
  facts.attached_processes = ::GetConsoleProcessList(processes, 2);
  facts.input = kind_of(::GetStdHandle(STD_INPUT_HANDLE));
  facts.output = kind_of(::GetStdHandle(STD_OUTPUT_HANDLE));
  return facts;
}

void wait_for_enter() {
  HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  ::FlushConsoleInputBuffer(input);
  // The console's line mode hands the typed line over when Enter is pressed.
  wchar_t typed[64];
  for (;;) {
    DWORD count = 0;
    if (!::ReadConsoleW(input, typed, 64, &count, nullptr) || count == 0) return;
    for (DWORD i = 0; i < count; ++i) {
      if (typed[i] == L'\r' || typed[i] == L'\n') return;
    }
  }
}

}  // namespace bcd::platform
