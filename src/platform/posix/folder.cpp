/*
 * Looks at folders and their entries for the rest of the program. It classifies entries without
 * following links, lists a folder with each entry's kind and size, and finds a name's spelling on
 * disk, falling back to a case-insensitive match. It also derives the name a folder path goes by
 * and creates every missing folder along a path. Names given as Pieces pass through fs_name first,
 * and lookups use the output directory's open descriptor.
 */
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/posix/case_lookup.h"
#include "platform/posix/fs_name.h"

namespace bcd::platform {
namespace {

EntryKind kind_from_mode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::regular;
  if (S_ISDIR(mode)) return EntryKind::directory;
  return EntryKind::other;
}

EntryKind kind_at(int dirfd, const char* name) {
  struct stat st;
  if (::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // A stat failure other than ENOENT, such as EACCES, reports other instead of missing, so the
    // caller never treats the name as free.
    return errno == ENOENT ? EntryKind::missing : EntryKind::other;
  }
  return kind_from_mode(st.st_mode);
}

}  // namespace

std::string existing_spelling(const OutputDirectory& dir, Piece name) {
  std::string fs = posix::fs_name(name);
  // An unsafe name, or one that is already present exactly as written, is returned unchanged. Only
  // a name that is missing is looked for ignoring case.
  if (posix::is_unsafe_component(fs) ||
      kind_at(static_cast<int>(dir.handle().get()), fs.c_str()) != EntryKind::missing) {
    return fs;
  }
  return posix::find_ignoring_case(dir.fs_name(), fs).value_or(fs);
}

EntryKind kind_of(const OutputDirectory& dir, Piece name) {
  return kind_at(static_cast<int>(dir.handle().get()), posix::fs_name(name).c_str());
}

std::optional<std::vector<FolderEntry>> list_folder(std::string_view path) {
  int fd = ::open(std::string(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // closedir also closes fd. Only when fdopendir fails does fd still need closing by hand.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
  if (!dir) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  // readdir returns null both at the end and on error, and only errno tells them apart, so it is
  // cleared before each call.
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // An entry that cannot be stat'd, for example one removed meanwhile, fails the whole listing.
    if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    entries.push_back({std::string(name), kind_from_mode(st.st_mode), st.st_size});
    errno = 0;
  }
  if (errno != 0) return std::nullopt;
  return entries;
}

namespace {

// The last component as written, "." steps dropped: a link given as FOLDER
// names the pair after itself, not after its target. None for a path that
// ends in ".." or names the root or the current directory.
std::optional<std::string> written_tail(std::string_view path) {
  // For example, "a/b/./" loses its slash, gives the tail ".", is cut back to "a/b", and yields
  // "b". A lone "." yields nothing.
  for (;;) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    std::size_t cut = path.rfind('/');
    std::string_view tail = cut == std::string_view::npos ? path : path.substr(cut + 1);
    if (tail.empty() || tail == "..") return std::nullopt;
    if (tail != ".") return std::string(tail);
    if (cut == std::string_view::npos) return std::nullopt;
    path = path.substr(0, cut);
  }
}

}  // namespace

std::optional<std::string> folder_own_name(std::string_view path) {
  // Paths with no usable written tail, such as "..", are resolved with realpath and named by their
  // last real component.
  if (std::optional<std::string> tail = written_tail(path)) return tail;
  std::unique_ptr<char, void (*)(void*)> absolute(::realpath(std::string(path).c_str(), nullptr),
                                                  ::free);
  if (!absolute) return std::nullopt;
  std::string_view full = absolute.get();
  // realpath of the root is "/", so the tail after the last slash is empty.
  std::string_view tail = full.substr(full.rfind('/') + 1);
  if (tail.empty()) return std::nullopt;  // the root has no name
  return std::string(tail);
}

bool make_folder_path(std::string_view path) {
  std::string made;
  // Each slash, and the end of the path, marks a prefix to create. For "a/b", mkdir runs on "a"
  // and then on "a/b".
  for (std::size_t pos = 0; pos <= path.size(); ++pos) {
    if (pos < path.size() && path[pos] != '/') continue;
    made.assign(path.substr(0, pos));
    // A leading slash gives an empty prefix, and a doubled slash gives one ending in '/', so both
    // are skipped.
    if (made.empty() || made.ends_with('/')) continue;
    if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  // EEXIST also covers a file of that name, so the final stat checks that the path really is a
  // directory.
  return ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void remove_empty_folder(const OutputDirectory& dir, Piece name) {
  ::unlinkat(static_cast<int>(dir.handle().get()), posix::fs_name(name).c_str(), AT_REMOVEDIR);
}

std::optional<std::int64_t> file_size(const InputFile& file) {
  struct stat st;
  if (::fstat(static_cast<int>(file.handle().get()), &st) != 0) return std::nullopt;
  return st.st_size;
}

}  // namespace bcd::platform
