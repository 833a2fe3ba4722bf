// Standard output.
//
// Redirected to a file or a pipe, the messages are the exact bytes that scripts
// rely on: every piece as it is, every line feed as CR LF, buffered and written
// out when the buffer fills and at console_flush(). On an interactive terminal
// or console each line is shown as soon as its line feed is written, in one
// write (a line may be made of several messages), converted so that it reads
// right there, with the line ends that terminal expects.
#pragma once

#include <span>

#include "common/text.h"

namespace bcd::platform {

// How a line of a redirected message ends. The run's messages keep the CR LF
// that logs of the Windows program have everywhere; help, version and usage
// texts are read by people and end their lines as the platform does.
enum class LineEnds { crlf, native };

// Writes one whole message, made of pieces in their own encodings.
void console_write(std::span<const Piece> message, LineEnds ends = LineEnds::crlf);

// Writes out whatever is still buffered; called once before the process ends.
void console_flush();

}  // namespace bcd::platform
