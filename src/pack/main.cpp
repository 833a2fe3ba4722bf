/*
 * Runs the pack command with the program path and arguments, then flushes the console and may
 * pause before the window closes, returning the command's status.
 */
#include "common/closing_pause.h"
#include "pack/pack_command.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/text_conversion.h"

int main(int argc, char** argv) {
  bcd::platform::prepare_text_conversion();
  int status = bcd::run_pack(bcd::platform::program_path(argc > 0 ? argv[0] : nullptr),
                             bcd::platform::arguments(argc, argv));
  bcd::platform::console_flush();
  bcd::pause_if_window_closes();
  return status;
}
