#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix/shift_jis_log.h"
#include "platform/posix/terminal_text.h"

namespace bcd::platform {
namespace {

constexpr std::size_t kBufferLimit = 64 * 1024;

// Runs before anything else is opened. A standard stream the caller closed
// would otherwise be the number the next open takes, and messages would be
// written into a member file. A reader that goes away (`| head`, a pager
// quit early) must end the messages, not the run: with SIGPIPE ignored the
// write fails with EPIPE instead, and the work goes on.
bool prepare_standard_streams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  return true;
}

struct Stream {
  explicit Stream(int descriptor) : fd(descriptor), interactive(::isatty(descriptor) == 1) {}
  int fd;
  bool interactive;
  bool closed = false;        // a write failed: whoever read the messages is gone
  bool write_failed = false;  // and not because the reader went away
  std::string pending;
};

struct ConsoleState {
  bool prepared = prepare_standard_streams();
  TextMode mode = TextMode::classic;
  Stream out{STDOUT_FILENO};
  Stream err{STDERR_FILENO};
  std::size_t raw_width = 0;  // the line terminal_write_raw left on standard error's terminal
};

ConsoleState& state() {
  static ConsoleState console;
  return console;
}

void wait_until_writable(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

void write_out(Stream& stream) {
  const char* data = stream.pending.data();
  std::size_t left = stream.pending.size();
  while (left > 0 && !stream.closed) {
    ssize_t n = ::write(stream.fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_writable(stream.fd);  // a stream left non-blocking by whoever started us
      continue;
    }
    if (n <= 0) {
      // Nowhere to write to (EPIPE, a full disk): the messages are lost, the work goes on.
      stream.closed = true;
      stream.write_failed = !(n < 0 && errno == EPIPE);
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  stream.pending.clear();
}

void append_with_crlf(std::string& out, std::string_view bytes) {
  for (std::size_t lf; (lf = bytes.find('\n')) != std::string_view::npos;
       bytes.remove_prefix(lf + 1)) {
    out.append(bytes.data(), lf);
    out += "\r\n";
  }
  out.append(bytes);
}

// Blanks out a progress line before other text takes its place.
void clear_raw_line(Stream& stream) {
  ConsoleState& console = state();
  if (console.raw_width == 0 || !stream.interactive) return;
  std::string blank(console.raw_width + 2, ' ');
  blank.front() = '\r';
  blank.back() = '\r';
  console.raw_width = 0;
  std::swap(console.err.pending, blank);
  write_out(console.err);
  console.err.pending = std::move(blank);
}

// A line reaches a terminal in one write, once its line feed has come.
void write_converted(Stream& stream, std::span<const Piece> message, bool line_at_once) {
  clear_raw_line(stream);
  posix::append_terminal_text(stream.pending, message);
  bool line_done = stream.pending.ends_with('\n');
  if ((line_at_once && line_done) || stream.pending.size() >= kBufferLimit) write_out(stream);
}

}  // namespace

void set_text_mode(TextMode mode) {
  state().mode = mode;
}

TextMode text_mode() {
  return state().mode;
}

void console_write(std::span<const Piece> message, LineEnds ends) {
  ConsoleState& console = state();
  Stream& out = console.out;
  if (out.interactive || console.mode == TextMode::unicode) {
    write_converted(out, message, out.interactive);
    return;
  }
  std::string converted;
  for (const Piece& piece : message) {
    std::string_view bytes = piece.bytes;
    if (piece.encoding == Encoding::native) {
      converted.clear();
      posix::append_as_shift_jis(converted, bytes);
      bytes = converted;
    }
    if (ends == LineEnds::native) {
      out.pending += bytes;
    } else {
      append_with_crlf(out.pending, bytes);
    }
  }
  if (out.pending.size() >= kBufferLimit) write_out(out);
}

void console_write_error(std::span<const Piece> message) {
  write_converted(state().err, message, true);
}

std::string unicode_text(std::span<const Piece> message) {
  return posix::terminal_text(message);
}

bool error_is_terminal() {
  return state().err.interactive;
}

void terminal_write_raw(std::string_view utf8) {
  ConsoleState& console = state();
  Stream& err = console.err;
  if (!err.interactive) return;
  if (utf8.empty()) {
    clear_raw_line(err);
    return;
  }
  // Drawn over the line before, blanks covering what it had more.
  write_out(err);
  err.pending = utf8;
  if (console.raw_width > utf8.size()) err.pending.append(console.raw_width - utf8.size(), ' ');
  console.raw_width = err.pending.size();
  write_out(err);
}

void console_write_bytes(std::string_view bytes) {
  Stream& out = state().out;
  if (out.closed) return;
  out.pending += bytes;
  if (out.pending.size() >= kBufferLimit) write_out(out);
}

bool output_closed() {
  return state().out.closed;
}

bool output_write_failed() {
  return state().out.write_failed;
}

void console_flush() {
  write_out(state().out);
  clear_raw_line(state().err);
  write_out(state().err);
}

}  // namespace bcd::platform
