#include "fault_injection.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/fanotify.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace e2e {
namespace {

void mark(int group, std::uint64_t mask, const std::filesystem::path& path) {
  if (::fanotify_mark(group, FAN_MARK_ADD, mask, AT_FDCWD, path.c_str()) != 0) {
    throw std::runtime_error("fanotify_mark failed on " + path.string());
  }
}

// Open events come as file identities, not descriptors: the kernel could not
// open a descriptor to a FIFO for the event and would drop it.
int open_watch_group() {
  return ::fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_FID | FAN_NONBLOCK | FAN_CLOEXEC, O_RDONLY);
}

}  // namespace

bool FileFaults::available() {
  int group = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
  if (group < 0) return false;
  ::close(group);
  return true;
}

FileFaults::FileFaults(const std::vector<std::filesystem::path>& unreadable,
                       const std::vector<std::filesystem::path>& watched, int good_reads,
                       bool interrupt_reader)
    : good_reads_(good_reads), interrupt_reader_(interrupt_reader) {
  for (const auto& path : watched) {
    watches_.push_back({path, open_watch_group()});
    if (watches_.back().group < 0) throw std::runtime_error("fanotify is not available");
    mark(watches_.back().group, FAN_OPEN, path);
  }
  if (unreadable.empty()) return;
  reads_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_NONBLOCK | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
  if (reads_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
    throw std::runtime_error("fanotify is not available");
  }
  for (const auto& path : unreadable) mark(reads_, FAN_ACCESS_PERM, path);
  thread_ = std::thread([this] { answer_reads(); });
}

FileFaults::~FileFaults() {
  if (thread_.joinable()) {
    (void)!::write(stop_[1], "x", 1);
    thread_.join();
  }
  for (int fd : {reads_, stop_[0], stop_[1]}) {
    if (fd >= 0) ::close(fd);
  }
  for (const Watch& watch : watches_) ::close(watch.group);
}

std::vector<std::filesystem::path> FileFaults::opened() const {
  std::vector<std::filesystem::path> paths;
  for (const Watch& watch : watches_) {
    char buffer[4096];
    if (::read(watch.group, buffer, sizeof buffer) > 0) paths.push_back(watch.path);
  }
  return paths;
}

// Answers every read until told to stop: the first good ones pass, the rest
// fail or interrupt their reader. A reader waits for the answer, so
// this must keep up for the whole run.
void FileFaults::answer_reads() {
  alignas(fanotify_event_metadata) char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{reads_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
    ssize_t n = ::read(reads_, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n < 0) return;
    auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
    for (; FAN_EVENT_OK(event, n); event = FAN_EVENT_NEXT(event, n)) {
      bool good = good_reads_ > 0;
      if (good) --good_reads_;
      // The reader waits for this answer, so the signal is there when it goes
      // on. Once: the read it interrupts is tried again, and must then pass.
      if (!good && interrupt_reader_ && !interrupted_) ::kill(event->pid, SIGINT);
      interrupted_ = interrupted_ || (!good && interrupt_reader_);
      bool allow = good || interrupt_reader_;
      fanotify_response response{event->fd, static_cast<__u32>(allow ? FAN_ALLOW : FAN_DENY)};
      (void)!::write(reads_, &response, sizeof response);
      if (event->fd >= 0) ::close(event->fd);
    }
  }
}

ImmutableFile::ImmutableFile(const std::filesystem::path& path) : path_(path) {
  set_ = change(true);
}

ImmutableFile::~ImmutableFile() {
  if (set_) change(false);
}

bool ImmutableFile::change(bool immutable) {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

namespace {

// The Windows name of a Linux path: Wine shows the root as drive Z:.
std::string windows_path(const std::filesystem::path& path) {
  std::string name = "Z:" + std::filesystem::absolute(path).string();
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

// The program's first line, within a minute (Wine may be starting up).
std::string first_line(int fd) {
  std::string line;
  char c;
  while (line.find('\n') == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 60000) <= 0 || ::read(fd, &c, 1) != 1) break;
    line += c;
  }
  return line;
}

}  // namespace

HeldByWindowsProgram::HeldByWindowsProgram(const std::filesystem::path& path, bool folder) {
  const char* program = std::getenv("BCD_HOLD_OPEN");
  const char* runner = std::getenv("BCDUNPACK_RUNNER");
  if (!program || !*program || !runner || !*runner) return;
  int to_child[2], from_child[2];
  if (::pipe2(to_child, O_CLOEXEC) != 0) return;
  if (::pipe2(from_child, O_CLOEXEC) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return;
  }
  std::string name = windows_path(path);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(to_child[0], STDIN_FILENO);
    ::dup2(from_child[1], STDOUT_FILENO);
    if (folder) {
      ::execlp(runner, runner, program, "--folder", name.c_str(), static_cast<char*>(nullptr));
    } else {
      ::execlp(runner, runner, program, name.c_str(), static_cast<char*>(nullptr));
    }
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  input_ = to_child[1];
  // "held", then the line end of the program's C runtime (CR LF).
  held_ = pid_ > 0 && first_line(from_child[0]).rfind("held", 0) == 0;
  ::close(from_child[0]);
}

HeldByWindowsProgram::~HeldByWindowsProgram() {
  if (input_ >= 0) ::close(input_);
  if (pid_ > 0) {
    if (!held_) ::kill(pid_, SIGKILL);
    int status;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace e2e
