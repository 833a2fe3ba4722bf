#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

struct ConsoleState {
  bool prepared = prepare_standard_streams();
  bool interactive = ::isatty(STDOUT_FILENO) == 1;
  bool closed = false;  // a write failed: whoever read the messages is gone
  std::string pending;
};

ConsoleState& state() {
  static ConsoleState console;
  return console;
}

void wait_until_writable() {
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  while (::poll(&out, 1, -1) < 0 && errno == EINTR) {
  }
}

void write_out(std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && !state().closed) {
    ssize_t n = ::write(STDOUT_FILENO, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_writable();  // a standard output left non-blocking by whoever started us
      continue;
    }
    if (n <= 0) {
      // Nowhere to write to (EPIPE, a full disk): the messages are lost, the work goes on.
      state().closed = true;
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  bytes.clear();
}

void append_with_crlf(std::string& out, std::string_view bytes) {
  for (std::size_t lf; (lf = bytes.find('\n')) != std::string_view::npos;
       bytes.remove_prefix(lf + 1)) {
    out.append(bytes.data(), lf);
    out += "\r\n";
  }
  out.append(bytes);
}

}  // namespace

void console_write(std::span<const Piece> message, LineEnds ends) {
  ConsoleState& console = state();
  if (console.interactive) {
    // A line reaches the terminal in one write, once its line feed has come.
    console.pending += posix::terminal_text(message);
    if (console.pending.ends_with('\n')) write_out(console.pending);
    return;
  }
  for (const Piece& piece : message) {
    if (ends == LineEnds::native) {
      console.pending += piece.bytes;
    } else {
      append_with_crlf(console.pending, piece.bytes);
    }
  }
  if (console.pending.size() >= kBufferLimit) write_out(console.pending);
}

void console_flush() {
  write_out(state().pending);
}

}  // namespace bcd::platform
