#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file.h"
#include "platform/posix/case_lookup.h"
#include "platform/posix/fs_name.h"

namespace bcd::platform {
namespace {

// Only regular files pass. A list may name any path, and opening a device or
// a FIFO acts on it (a serial line, a tape, a waiting writer), so those are
// never opened at all; the look after the open catches a swap in between, and
// O_NONBLOCK keeps a FIFO swapped in from holding the open up.
std::optional<Handle> open_regular_file(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  // The reason a message gives for a folder or a device named as a file.
  auto not_regular = [&st] {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return std::nullopt;
  };
  if (!S_ISREG(st.st_mode)) return not_regular();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  Handle handle(fd);
  if (::fstat(fd, &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) return not_regular();
  return handle;
}

// The name as written, else as Windows would find it ignoring letter case.
std::optional<Handle> open_named(std::string_view dir, const std::string& name) {
  std::optional<Handle> handle = open_regular_file(posix::join(dir, name));
  if (handle) return handle;
  int reason = errno;  // the name as written, not the look for another case
  std::optional<std::string> other_case = posix::find_ignoring_case(dir, name);
  if (!other_case || *other_case == name) {
    errno = reason;
    return std::nullopt;
  }
  return open_regular_file(posix::join(dir, *other_case));
}

}  // namespace

std::optional<InputFile> InputFile::open(std::string_view dir, Piece name) {
  std::string converted = posix::fs_name(name);
  std::optional<Handle> handle = open_named(dir, converted);
  if (!handle && name.encoding == Encoding::shift_jis) {
    std::string raw = posix::fs_name_raw(name);
    if (raw != converted) handle = open_named(dir, raw);
  }
  if (!handle) return std::nullopt;
  return InputFile(std::move(*handle));
}

// The packer opens thousands of files of one folder in a row: the folder is
// opened once and each file looked up in it alone. No look at the file after
// the open: O_NOFOLLOW keeps a link swapped in from being followed, and the
// reader checks that the file holds exactly the bytes the listing showed,
// which a directory, a FIFO or a device swapped in does not.
std::optional<InputFile> InputFile::open_listed(std::string_view dir, std::string_view name) {
  static std::string open_dir;
  static Handle dir_handle;
  if (dir_handle.get() < 0 || open_dir != dir) {
    dir_handle = Handle(::open(std::string(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    open_dir = dir;
    if (dir_handle.get() < 0) return std::nullopt;
  }
  int fd = ::openat(static_cast<int>(dir_handle.get()), std::string(name).c_str(),
                    O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  return InputFile(Handle(fd));
}

std::ptrdiff_t InputFile::read(std::span<char> buffer) {
  for (;;) {
    ssize_t n = ::read(static_cast<int>(handle_.get()), buffer.data(), buffer.size());
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::ptrdiff_t InputFile::read_at(std::int64_t offset, std::span<char> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    ssize_t n = ::pread(static_cast<int>(handle_.get()), buffer.data() + done, buffer.size() - done,
                        static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

}  // namespace bcd::platform
