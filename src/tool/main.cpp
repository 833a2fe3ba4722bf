/*
 * Prepares Unicode console text and text conversion before anything prints, runs the tool, then
 * flushes output and may pause before returning the run's status.
 */
#include "common/closing_pause.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/text_conversion.h"
#include "tool/tool_run.h"

int main(int argc, char** argv) {
  bcd::platform::set_text_mode(bcd::platform::TextMode::unicode);
  bcd::platform::prepare_text_conversion();
  // With argc 0 there is no argv[0], so nullptr is passed instead.
  int status = bcd::tool::run_tool(bcd::platform::program_path(argc > 0 ? argv[0] : nullptr),
                                   bcd::platform::arguments(argc, argv));
  bcd::platform::console_flush();
  bcd::pause_if_window_closes();
  return status;
}
