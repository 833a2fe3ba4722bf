/*
 * Creates or opens output directories and keeps each as an open descriptor together with its path.
 * Child directories are created and opened relative to their parent's descriptor, so later steps
 * work on the directory actually opened.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file.h"
#include "platform/posix/fs_name.h"

namespace bcd::platform {

std::optional<OutputDirectory> OutputDirectory::make(Piece name) {
  std::string fs = posix::fs_name(name);
  if (posix::is_unsafe_component(fs)) return std::nullopt;
  // EEXIST is accepted, so a folder that already exists is reused.
  if (::mkdir(fs.c_str(), 0777) != 0 && errno != EEXIST) return std::nullopt;
  return open(fs);
}

std::optional<OutputDirectory> OutputDirectory::open(std::string_view path) {
  std::string fs(path);
  int fd = ::open(fs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return OutputDirectory(Handle(fd), std::move(fs));
}

std::optional<OutputDirectory> OutputDirectory::make_inside(const OutputDirectory& parent,
                                                            Piece name) {
  std::string fs = posix::fs_name(name);
  if (posix::is_unsafe_component(fs)) return std::nullopt;
  int parent_fd = static_cast<int>(parent.handle().get());
  if (::mkdirat(parent_fd, fs.c_str(), 0777) != 0 && errno != EEXIST) return std::nullopt;
  // O_NOFOLLOW refuses a symbolic link standing at the name, so output cannot be led outside the
  // parent.
  int fd = ::openat(parent_fd, fs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  // The recorded path joins the parent's path with this name, for lookups that need a path instead
  // of a descriptor.
  return OutputDirectory(Handle(fd), posix::join(parent.fs_name(), fs));
}

std::optional<OutputDirectory> OutputDirectory::open_inside(const OutputDirectory& parent,
                                                            std::string_view fs_name) {
  std::string fs(fs_name);
  if (posix::is_unsafe_component(fs)) return std::nullopt;
  int fd = ::openat(static_cast<int>(parent.handle().get()), fs.c_str(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  return OutputDirectory(Handle(fd), posix::join(parent.fs_name(), fs));
}

}  // namespace bcd::platform
