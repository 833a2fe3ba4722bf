#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace bcd::platform {

// flock() on the folder itself: no lock file to leave behind, and the
// kernel drops it with the last descriptor, however the process ends.
LockResult FolderLock::take(std::string_view path) {
  std::string name(path.empty() ? "." : path);
  int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LockResult::no_folder;
  Handle handle(fd);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return LockResult::busy;
  handle_ = std::move(handle);
  return LockResult::held;
}

}  // namespace bcd::platform
