// The console window a program runs in, as far as the end of a run goes.
//
// A window that the system opened for this program alone (double-clicked,
// or a folder dropped on it) closes the moment the program ends, taking its
// messages with it. The facts below tell that case from a run in a command
// prompt, a script or with redirected streams; the decision is made by the
// portable code (common/closing_pause.h), so it can be tested with made-up
// facts.
#pragma once

#include <cstddef>

namespace bcd::platform {

// What a standard stream is connected to.
enum class StreamKind { console, file, pipe, other };

struct ConsoleFacts {
  // Processes attached to the console, this one included; 0 when there is
  // no console window (POSIX terminals, detached processes).
  std::size_t attached_processes = 0;
  StreamKind input = StreamKind::other;
  StreamKind output = StreamKind::other;
};

ConsoleFacts console_facts();

// Waits until Enter is pressed on the console, or its input ends or fails.
// Keys pressed during the run are dropped first, so they cannot end the wait.
void wait_for_enter();

}  // namespace bcd::platform
