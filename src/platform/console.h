// Standard output and standard error.
//
// bcdunpack and bcdpack keep the classic stream: every message goes to
// standard output. Redirected to a file or a pipe, the messages are the exact
// bytes that scripts rely on: every piece as it is, every line feed as CR LF,
// buffered and written out when the buffer fills and at console_flush(). On
// an interactive terminal or console each line is shown as soon as its line
// feed is written, in one write (a line may be made of several messages),
// converted so that it reads right there, with the line ends that terminal
// expects.
//
// bcdtool chooses Unicode text at its start: UTF-8 with plain line feeds in
// pipes and files and on POSIX terminals, wide characters on a Windows
// console; failures and warnings go to standard error. Bytes that are not
// valid in their encoding show as \xNN, as on a terminal.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/text.h"

namespace bcd::platform {

enum class TextMode { classic, unicode };

// Chosen once, before anything is written.
void set_text_mode(TextMode mode);
TextMode text_mode();

// How a line of a redirected message ends in the classic mode. The run's
// messages keep the CR LF that logs of the Windows program have everywhere;
// help, version and usage texts are read by people and end their lines as the
// platform does. The Unicode mode ends the run's lines with LF everywhere,
// and its help, version and usage texts as the platform does.
enum class LineEnds { crlf, native };

// Writes one whole message, made of pieces in their own encodings.
void console_write(std::span<const Piece> message, LineEnds ends = LineEnds::crlf);

// Writes one message to standard error in Unicode, each line at once.
void console_write_error(std::span<const Piece> message);

// A message as the Unicode mode writes it, UTF-8 with plain line feeds.
std::string unicode_text(std::span<const Piece> message);

// Whether standard error is an interactive terminal or console.
bool error_is_terminal();

// Writes `utf8` to the terminal of standard error as it is, cursor movements
// included (a progress line redrawn in place); only when error_is_terminal().
void terminal_write_raw(std::string_view utf8);

// Writes `bytes` to standard output as they are (a member's bytes), after
// everything written before them; on a Windows console, UTF-8 shows as
// text.
void console_write_bytes(std::string_view bytes);

// Whether standard output takes no more: its reader went away or a write
// failed. What is written after that is dropped.
bool output_closed();

// Whether writing standard output failed for another reason than its reader
// going away (a full disk, an I/O error): what was asked for is incomplete.
bool output_write_failed();

// Writes out whatever is still buffered; called once before the process ends.
void console_flush();

}  // namespace bcd::platform
