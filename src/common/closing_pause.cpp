/*
 * Pauses the end of a run for Enter only when the console facts show one attached process, with
 * both input and output on that console; otherwise it returns at once.
 */
#include "common/closing_pause.h"

#include "common/messages.h"
#include "common/print.h"
#include "platform/console.h"

namespace bcd {

bool window_closes_with_us(const platform::ConsoleFacts& facts) {
  using platform::StreamKind;
  return facts.attached_processes == 1 && facts.input == StreamKind::console &&
         facts.output == StreamKind::console;
}

void pause_if_window_closes() {
  if (!window_closes_with_us(platform::console_facts())) return;
  print(msg::kPressEnter);
  // The prompt must reach the screen before the wait for Enter blocks.
  platform::console_flush();
  platform::wait_for_enter();
}

}  // namespace bcd
