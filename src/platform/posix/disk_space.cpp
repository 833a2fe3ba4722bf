/*
 * Reports how many bytes an unprivileged process may still write on the file system that holds a
 * path.
 */
#include "platform/disk_space.h"

#include <sys/statvfs.h>

#include <string>

namespace bcd::platform {

std::optional<std::uint64_t> free_space(std::string_view path) {
  struct statvfs info {};
  if (::statvfs(std::string(path).c_str(), &info) != 0) return std::nullopt;
  // f_bavail counts the blocks free to non-root users, in units of f_frsize.
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace bcd::platform
