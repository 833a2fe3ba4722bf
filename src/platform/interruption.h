// Interruptions (Ctrl+C, a hang-up, a request to terminate) held back while
// files are half written: the work stops at its next check, removes what it
// wrote, and only then ends the process the way the interruption asked.
#pragma once

namespace bcd::platform {

class InterruptionGuard {
 public:
  InterruptionGuard();
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;
};

// Whether an interruption came while a guard was alive.
bool interrupted();

// Ends the process as the interruption that came would have ended it.
[[noreturn]] void end_as_interrupted();

}  // namespace bcd::platform
