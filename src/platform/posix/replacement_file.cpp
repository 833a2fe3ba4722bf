// Files the packer writes whole and puts in place only once complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/file.h"
#include "platform/posix/fs_name.h"

namespace bcd::platform {
namespace {

// The directory's descriptor as its handle holds it; every *at call below resolves names against
// it.
int dir_fd(const OutputDirectory& dir) {
  return static_cast<int>(dir.handle().get());
}

// A name of its own beside the target: the dot hides it from listings, the
// process id and a counter keep two runs and two files apart.
std::string temporary_name(const std::string& target, unsigned attempt) {
  // Static and atomic, so every call in the process, from any thread, gets its own count, even for
  // the same target and attempt.
  static std::atomic<unsigned> counter{0};
  // For example, target "data.bin", process 4321, count 7 and attempt 0 give
  // ".data.bin.4321-7-0.tmp".
  return "." + target + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt) + ".tmp";
}

}  // namespace

std::optional<OutputDirectory> OutputDirectory::open(std::string_view path) {
  // O_DIRECTORY makes the open fail unless the path is a directory.
  int fd = ::open(std::string(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return OutputDirectory(Handle(fd), std::string(path));
}

std::optional<OutputDirectory> OutputDirectory::make_inside(const OutputDirectory& parent,
                                                            Piece name) {
  std::string fs = posix::fs_name(name);
  if (posix::is_unsafe_component(fs)) return std::nullopt;
  // A name that already exists is accepted here; the openat below then fails if it is not a
  // directory or is a symbolic link.
  if (::mkdirat(dir_fd(parent), fs.c_str(), 0777) != 0 && errno != EEXIST) return std::nullopt;
  int fd = ::openat(dir_fd(parent), fs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  return OutputDirectory(Handle(fd), posix::join(parent.fs_name(), fs));
}

std::optional<OutputFile> OutputFile::create_replacement(const OutputDirectory& dir, Piece name) {
  std::string target = posix::fs_name(name);
  if (posix::is_unsafe_component(target)) return std::nullopt;
  // Up to 100 names are tried; only EEXIST moves on to the next one, and any other error ends the
  // call at once.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = temporary_name(target, attempt);
    // O_EXCL never opens a file that is already there, and O_NOFOLLOW refuses a link at that name.
    int fd = ::openat(dir_fd(dir), temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return OutputFile(Handle(fd), dir, std::move(temporary), std::move(target));
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool OutputFile::commit() {
  // Taken out of the handle first, so the descriptor is closed here and only here, whatever
  // follows.
  int fd = static_cast<int>(handle_.release());
  // EINVAL, a file that cannot be synced, still counts as written; any other failure does not.
  bool written = ::fsync(fd) == 0 || errno == EINVAL;
  // The file is closed even after a failed fsync; a failing close also marks it unwritten.
  written = ::close(fd) == 0 && written;
  if (written && ::renameat(dir_fd(*dir_), fs_name_.c_str(), dir_fd(*dir_), target_.c_str()) == 0) {
    return true;
  }
  ::unlinkat(dir_fd(*dir_), fs_name_.c_str(), 0);
  return false;
}

}  // namespace bcd::platform
