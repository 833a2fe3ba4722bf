#include "platform/console.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/win32/console_text.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform {
namespace {

constexpr std::size_t kBufferLimit = 64 * 1024;

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetConsoleMode(handle, &mode) != 0;
}

struct Stream {
  explicit Stream(DWORD which) : handle(::GetStdHandle(which)), interactive(is_console(handle)) {}
  HANDLE handle;
  bool interactive;
  bool closed = false;  // a write failed: whoever read the output is gone
  bool write_failed = false;
  std::string pending;
  std::wstring shown;  // the start of a line on the console
};

struct ConsoleState {
  TextMode mode = TextMode::classic;
  Stream out{STD_OUTPUT_HANDLE};
  Stream err{STD_ERROR_HANDLE};
  std::size_t raw_width = 0;  // the line terminal_write_raw left on standard error's console
};

ConsoleState& state() {
  static ConsoleState console;
  return console;
}

void write_out(Stream& stream) {
  const char* data = stream.pending.data();
  std::size_t left = stream.pending.size();
  while (left > 0) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, kBufferLimit));
    DWORD written = 0;
    // Nowhere to write to: the messages are lost, the work goes on.
    if (!::WriteFile(stream.handle, data, chunk, &written, nullptr) || written == 0) {
      DWORD error = ::GetLastError();
      stream.closed = true;
      // A reader that went away shows as ERROR_NO_DATA on Windows; some pipe
      // layers report it as a broken or no longer connected pipe.
      stream.write_failed =
          error != ERROR_NO_DATA && error != ERROR_BROKEN_PIPE && error != ERROR_PIPE_NOT_CONNECTED;
      break;
    }
    data += written;
    left -= written;
  }
  stream.pending.clear();
}

void append_with_crlf(std::string& out, std::string_view bytes) {
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
}

// Blanks out a progress line before other text takes its place.
void clear_raw_line() {
  ConsoleState& console = state();
  if (console.raw_width == 0) return;
  std::wstring blank(console.raw_width + 2, L' ');
  blank.front() = L'\r';
  blank.back() = L'\r';
  console.raw_width = 0;
  win32::show_on_console(console.err.handle, blank);
}

// A line reaches the console in one write, once its line feed has come.
void show(Stream& stream, std::span<const Piece> message) {
  clear_raw_line();
  stream.shown += win32::console_text(message);
  if (stream.shown.ends_with(L'\n')) win32::show_on_console(stream.handle, stream.shown);
}

void write_unicode(Stream& stream, std::span<const Piece> message, bool line_at_once,
                   LineEnds ends = LineEnds::crlf) {
  if (stream.interactive) {
    show(stream, message);
    return;
  }
  // Help, version and usage texts are read by people: Windows' own line
  // ends, as bcdpack's have them. The run's text keeps its LF, the same as
  // on Linux, for the scripts that read it.
  if (ends == LineEnds::native) {
    append_with_crlf(stream.pending, unicode_text(message));
  } else {
    stream.pending += unicode_text(message);
  }
  if ((line_at_once && stream.pending.ends_with('\n')) || stream.pending.size() >= kBufferLimit) {
    write_out(stream);
  }
}

}  // namespace

void set_text_mode(TextMode mode) {
  state().mode = mode;
}

TextMode text_mode() {
  return state().mode;
}

// Windows' own line end is CR LF: both kinds of classic text end their lines
// alike.
void console_write(std::span<const Piece> message, LineEnds ends) {
  ConsoleState& console = state();
  Stream& out = console.out;
  if (console.mode == TextMode::unicode) {
    write_unicode(out, message, false, ends);
    return;
  }
  if (out.interactive) {
    show(out, message);
    return;
  }
  for (const Piece& piece : message) {
    if (piece.encoding == Encoding::shift_jis) {
      append_with_crlf(out.pending, piece.bytes);
    } else {
      append_with_crlf(out.pending, win32::redirected_text(piece));
    }
  }
  if (out.pending.size() >= kBufferLimit) write_out(out);
}

void console_write_error(std::span<const Piece> message) {
  write_unicode(state().err, message, true);
}

std::string unicode_text(std::span<const Piece> message) {
  return win32::utf8_from_wide(win32::console_text(message, win32::LineEnds::lf));
}

bool error_is_terminal() {
  return state().err.interactive;
}

void terminal_write_raw(std::string_view utf8) {
  ConsoleState& console = state();
  Stream& err = console.err;
  if (!err.interactive) return;
  if (utf8.empty()) {
    clear_raw_line();
    return;
  }
  // Drawn over the line before, blanks covering what it had more.
  win32::show_on_console(err.handle, err.shown);
  std::wstring text = win32::wide_from_utf8(utf8).value_or(std::wstring());
  if (console.raw_width > text.size()) text.append(console.raw_width - text.size(), L' ');
  console.raw_width = text.size();
  win32::show_on_console(err.handle, text);
}

void console_write_bytes(std::string_view bytes) {
  Stream& out = state().out;
  if (out.closed) return;
  if (out.interactive) {
    // A text converted to UTF-8 reads right on the console; other bytes go
    // as they are, as `type` shows them.
    win32::show_on_console(out.handle, out.shown);
    if (std::optional<std::wstring> text = win32::wide_from_utf8(bytes)) {
      win32::show_on_console(out.handle, *text);
      return;
    }
    out.pending = bytes;
  } else {
    out.pending += bytes;
    if (out.pending.size() < kBufferLimit) return;
  }
  write_out(out);
}

bool output_closed() {
  return state().out.closed;
}

bool output_write_failed() {
  return state().out.write_failed;
}

void console_flush() {
  ConsoleState& console = state();
  clear_raw_line();
  for (Stream* stream : {&console.out, &console.err}) {
    win32::show_on_console(stream->handle, stream->shown);
    write_out(*stream);
  }
}

}  // namespace bcd::platform
