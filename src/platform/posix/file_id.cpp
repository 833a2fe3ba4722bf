/*
 * Gives directories and open input and output handles a device-and-inode identity, so two names
 * for one file compare equal.
 */
#include "platform/posix/file_id.h"

#include <string>

namespace bcd::platform {

std::optional<FileId> posix::id_of_fd(int fd) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
  return id_of(st);
}

std::optional<FileId> directory_id(std::string_view dir) {
  // An empty directory path stands for the root.
  std::string path = dir.empty() ? std::string("/") : std::string(dir);
  struct stat st;
  // A path that exists but is not a directory yields nothing.
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return posix::id_of(st);
}

std::optional<FileId> InputFile::id() const {
  return posix::id_of_fd(static_cast<int>(handle_.get()));
}

std::optional<FileId> OutputDirectory::id() const {
  return posix::id_of_fd(static_cast<int>(handle_.get()));
}

}  // namespace bcd::platform
