#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/file.h"
#include "platform/posix/file_id.h"
#include "platform/posix/fs_name.h"
#include "platform/temp_name.h"

namespace bcd::platform {
namespace {

constexpr int kCreateFlags =
    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;

int dir_fd(const OutputDirectory& dir) {
  return static_cast<int>(dir.handle().get());
}

// Something other than a writable regular file stands in the way: replacing
// it would drop a link, a FIFO or a directory the user put there, or override
// the read-only mark that root would otherwise ignore.
bool blocked(const struct stat& st) {
  return !S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR);
}

// A refusal sets errno as the system would have, for the message's reason.
bool may_replace(int dirfd, const std::string& name, std::span<const FileId> keep) {
  struct stat st;
  if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (blocked(st)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EACCES : EEXIST;
    return false;
  }
  if (std::find(keep.begin(), keep.end(), posix::id_of(st)) == keep.end()) return true;
  errno = EEXIST;  // a file the run reads from
  return false;
}

struct Temporary {
  int fd = -1;
  std::string name;
};

// A new file under a name nobody uses, in the same directory (so the rename
// that puts it in place never crosses file systems).
Temporary create_temporary(int dirfd) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = next_temp_name();
    int fd = ::openat(dirfd, name.c_str(), kCreateFlags, 0666);
    if (fd >= 0) return {fd, std::move(name)};
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace

std::optional<OutputFile> OutputFile::create_new(const OutputDirectory& dir, Piece name,
                                                 bool& exists) {
  exists = false;
  std::string fs = posix::fs_name(name);
  if (posix::is_unsafe_component(fs)) return std::nullopt;
  // A new name needs no look first: O_EXCL never follows a link or reuses a file.
  int fd = ::openat(dir_fd(dir), fs.c_str(), kCreateFlags, 0666);
  if (fd >= 0) return OutputFile(Handle(fd), dir, std::move(fs), {});
  exists = errno == EEXIST;
  return std::nullopt;
}

std::optional<OutputFile> OutputFile::create(const OutputDirectory& dir, Piece name,
                                             std::span<const FileId> keep) {
  bool exists = false;
  std::optional<OutputFile> file = create_new(dir, name, exists);
  if (file || !exists) return file;
  std::string fs = posix::fs_name(name);
  if (!may_replace(dir_fd(dir), fs, keep)) return std::nullopt;
  Temporary temp = create_temporary(dir_fd(dir));
  if (temp.fd < 0) return std::nullopt;
  return OutputFile(Handle(temp.fd), dir, std::move(fs), std::move(temp.name));
}

std::optional<OutputFile> OutputFile::create_replacement(const OutputDirectory& dir, Piece name) {
  std::string fs = posix::fs_name(name);
  if (posix::is_unsafe_component(fs)) return std::nullopt;
  Temporary temp = create_temporary(dir_fd(dir));
  if (temp.fd < 0) return std::nullopt;
  OutputFile file(Handle(temp.fd), dir, std::move(fs), std::move(temp.name));
  file.durable_ = true;
  return file;
}

std::optional<OutputFile> OutputFile::create_whole(const OutputDirectory& dir, Piece name,
                                                   std::span<const FileId> keep) {
  std::string fs = posix::fs_name(name);
  if (posix::is_unsafe_component(fs)) return std::nullopt;
  struct stat st;
  bool exists = ::fstatat(dir_fd(dir), fs.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return std::nullopt;
  if (exists && !may_replace(dir_fd(dir), fs, keep)) return std::nullopt;
  return create_replacement(dir, name);
}

bool OutputFile::write(std::span<const char> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(static_cast<int>(handle_.get()), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

bool OutputFile::close_flushed() {
  int fd = static_cast<int>(handle_.release());
  // EINVAL: a file system that keeps nothing to flush.
  bool flushed = !durable_ || ::fsync(fd) == 0 || errno == EINVAL;
  // A file system may report a failed write only when the file is closed.
  return ::close(fd) == 0 && flushed;
}

bool OutputFile::commit() {
  if (!open_) return false;
  bool closed = closed_ || close_flushed();
  bool placed = closed && (temp_name_.empty() || ::renameat(dir_fd(*dir_), temp_name_.c_str(),
                                                            dir_fd(*dir_), fs_name_.c_str()) == 0);
  if (!placed) {
    discard();
    return false;
  }
  open_ = false;
  return true;
}

void OutputFile::discard() {
  if (!open_) return;
  open_ = false;
  handle_ = Handle();
  const std::string& created = temp_name_.empty() ? fs_name_ : temp_name_;
  ::unlinkat(dir_fd(*dir_), created.c_str(), 0);
}

}  // namespace bcd::platform
