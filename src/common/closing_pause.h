// The last step of a run on Windows: when the console window opened for this
// program alone and will close with it, the messages stay on screen until
// Enter is pressed.
#pragma once

#include "platform/console_window.h"

namespace bcd {

// Whether the window closes with the program and a person is there to press
// Enter: the console has no other process (no command prompt keeps it open),
// and both input and output are that console (no script, no redirection).
bool window_closes_with_us(const platform::ConsoleFacts& facts);

// Asks for Enter and waits for it when window_closes_with_us(); otherwise does
// nothing, so the output stays exactly what it was. Flushes the messages first.
void pause_if_window_closes();

}  // namespace bcd
