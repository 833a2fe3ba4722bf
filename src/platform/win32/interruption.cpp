#include "platform/interruption.h"

#include <windows.h>

namespace bcd::platform {
namespace {

volatile LONG caught = 0;

// Ctrl+C and Ctrl+Break are noted and the program goes on to its next
// check; closing the console ends it all the same, as Windows decides.
BOOL WINAPI note(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  ::InterlockedExchange(&caught, 1);
  return TRUE;
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  ::SetConsoleCtrlHandler(note, TRUE);
}

InterruptionGuard::~InterruptionGuard() {
  ::SetConsoleCtrlHandler(note, FALSE);
}

bool interrupted() {
  return caught != 0;
}

void end_as_interrupted() {
  ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

}  // namespace bcd::platform
