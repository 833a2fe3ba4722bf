/*
 * Moves, links, removes and inspects names inside one open output directory, always relative to
 * its descriptor. When replacing is allowed, move_file renames directly. Otherwise it asks the
 * kernel for a rename that refuses an existing target. If that flag is missing, it falls back to
 * linking and then unlinking, and failing that to a look followed by a rename.
 */
#include "platform/file_moves.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace bcd::platform {
namespace {

int dir_fd(const OutputDirectory& dir) {
  return static_cast<int>(dir.handle().get());
}

bool taken(int fd, const std::string& name) {
  struct stat st;
  // Any failure other than ENOENT, such as EACCES, counts as taken, so a name that cannot be
  // checked is never written over.
  return ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// For file systems that keep no second names either (a Windows share): a look
// first, then a rename. The names moved to are hidden ones, NAME.orig, and a
// target just moved aside, where nothing else comes between.
MoveResult move_after_look(int fd, const std::string& from, const std::string& to) {
  if (taken(fd, to)) return MoveResult::target_exists;
  return ::renameat(fd, from.c_str(), fd, to.c_str()) == 0 ? MoveResult::moved : MoveResult::failed;
}

// For file systems that cannot rename without replacing: a second name
// first, which fails when taken, then the first name goes.
MoveResult move_by_link(int fd, const std::string& from, const std::string& to) {
  // These errors mean the file system keeps no second names, so the look-then-rename path takes
  // over.
  if (::linkat(fd, from.c_str(), fd, to.c_str(), 0) != 0) {
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
      return move_after_look(fd, from, to);
    }
    return errno == EEXIST ? MoveResult::target_exists : MoveResult::failed;
  }
  // The file now has both names. If the old name cannot be dropped, the new one is removed so that
  // the file is left only as it was.
  if (::unlinkat(fd, from.c_str(), 0) == 0) return MoveResult::moved;
  ::unlinkat(fd, to.c_str(), 0);
  return MoveResult::failed;
}

}  // namespace

MoveResult move_file(const OutputDirectory& dir, const std::string& from, const std::string& to,
                     bool replace) {
  int fd = dir_fd(dir);
  if (replace) {
    return ::renameat(fd, from.c_str(), fd, to.c_str()) == 0 ? MoveResult::moved
                                                             : MoveResult::failed;
  }
  // RENAME_NOREPLACE makes the check and the rename one step, so no file can appear at the target
  // between them.
  if (::renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0) {
    return MoveResult::moved;
  }
  if (errno == EEXIST) return MoveResult::target_exists;
  // The kernel or file system does not know the flag.
  if (errno == EINVAL || errno == ENOSYS) return move_by_link(fd, from, to);
  return MoveResult::failed;
}

bool remove_file(const OutputDirectory& dir, const std::string& name) {
  return ::unlinkat(dir_fd(dir), name.c_str(), 0) == 0;
}

bool name_taken(const OutputDirectory& dir, const std::string& name) {
  return taken(dir_fd(dir), name);
}

bool name_too_long(const OutputDirectory& dir, const std::string& name) {
  struct stat st;
  // True only when the lookup itself reports ENAMETOOLONG. Any other result, including success,
  // gives false.
  return ::fstatat(dir_fd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
         errno == ENAMETOOLONG;
}

void sync_directory(const OutputDirectory& dir) {
  ::fsync(dir_fd(dir));
}

LinkResult link_file(const OutputDirectory& dir, const std::string& from, const std::string& to) {
  int fd = dir_fd(dir);
  if (::linkat(fd, from.c_str(), fd, to.c_str(), 0) == 0) return LinkResult::linked;
  if (errno == EEXIST) return LinkResult::target_exists;
  if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) return LinkResult::unsupported;
  return LinkResult::failed;
}

std::optional<FileStamp> stamp_of(const OutputDirectory& dir, const std::string& name) {
  struct stat st;
  if (::fstatat(dir_fd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
    return std::nullopt;
  }
  // Inode and size together let a caller notice when a name has come to point at another or a
  // changed file.
  return FileStamp{static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size)};
}

std::optional<std::uint64_t> folder_index(const OutputDirectory& dir) {
  struct stat st;
  if (::fstat(dir_fd(dir), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_ino);
}

std::optional<std::vector<std::string>> names_in(const OutputDirectory& dir) {
  // A fresh descriptor is opened because closedir closes the one given to fdopendir, and the
  // directory's own handle must stay open.
  int fd = ::openat(dir_fd(dir), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  DIR* stream = ::fdopendir(fd);
  if (!stream) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(stream)) {
    std::string name = entry->d_name;
    // The entries "." and ".." are skipped, so only real names are returned.
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(stream);
  return names;
}

}  // namespace bcd::platform
