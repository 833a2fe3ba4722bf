#include "platform/console_window.h"

namespace bcd::platform {

// A terminal belongs to the shell that started the program and stays open
// after it: there is no window that could close on the messages.
ConsoleFacts console_facts() {
  return {};
}

void wait_for_enter() {}

}  // namespace bcd::platform
