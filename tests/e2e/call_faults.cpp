// Preloaded into a run of the tool (LD_PRELOAD) to make single calls of the
// C library fail, so that the tests reach steps no file system can be made
// to fail on cue:
//   BCD_FAIL_MOVES=4,6   the 4th and 6th call that renames or links a file
//                        (rename, renameat, renameat2, link, linkat) fail, EIO;
//   BCD_INTERRUPT_FSYNC=2  the 2nd fsync sends the process SIGINT first, as
//                        Ctrl+C while the disk is busy;
//   BCD_RENAME_FLAGS=no  renameat2 takes no flags (EINVAL), as on a network
//                        file system; with BCD_LINKS=no, link and linkat fail
//                        (EPERM) too, as on a Windows share;
//   BCD_KILL_AT=link:3   the 3rd call of that kind kills the process (SIGKILL),
//                        as a power cut or the out-of-memory killer would:
//                        rename (rename, renameat, renameat2), link (link,
//                        linkat), unlink (unlink, unlinkat), sync (fsync,
//                        fdatasync), write (write to a regular file), mkdir
//                        (mkdir, mkdirat);
//   BCD_DISK_FULL_AT=3   from the 3rd write to a regular file on (write,
//                        copy_file_range), every one fails with ENOSPC, as
//                        on a disk that fills while the tool writes;
//   BCD_FREE_BYTES=100   statvfs says 100 bytes are free, as on a disk
//                        nearly full before the run;
//   BCD_CALL_COUNTS=PATH  at the end of the run, the number of calls of each
//                        of these kinds goes to PATH ("rename 4\n..."), so a
//                        test knows every N to kill at.
// Counts start at 1 and cover the whole run.
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> moves{0};
std::atomic<int> fsyncs{0};

enum Kind { kRename, kLink, kUnlink, kSync, kWrite, kMkdir, kKinds };
constexpr const char* kKindNames[kKinds] = {"rename", "link", "unlink", "sync", "write", "mkdir"};
std::atomic<int> calls[kKinds];

// Counts the call, and ends the process right there when it is the one
// BCD_KILL_AT names: the call itself never happens.
void count(Kind kind) {
  int n = ++calls[kind];
  const char* at = std::getenv("BCD_KILL_AT");
  if (!at) return;
  std::size_t length = std::strlen(kKindNames[kind]);
  if (std::strncmp(at, kKindNames[kind], length) == 0 && at[length] == ':' &&
      std::atoi(at + length + 1) == n) {
    ::kill(::getpid(), SIGKILL);
  }
}

__attribute__((destructor)) void write_counts() {
  const char* path = std::getenv("BCD_CALL_COUNTS");
  if (!path) return;
  FILE* out = std::fopen(path, "w");
  if (!out) return;
  for (int kind = 0; kind < kKinds; ++kind) {
    std::fprintf(out, "%s %d\n", kKindNames[kind], calls[kind].load());
  }
  std::fclose(out);
}

// Whether `count` is one of the comma-separated numbers in variable `name`.
bool listed(const char* name, int count) {
  const char* list = std::getenv(name);
  while (list && *list) {
    char* end = nullptr;
    long value = std::strtol(list, &end, 10);
    if (end == list) return false;
    if (value == count) return true;
    list = *end == ',' ? end + 1 : end;
  }
  return false;
}

bool move_fails() {
  if (!listed("BCD_FAIL_MOVES", ++moves)) return false;
  errno = EIO;
  return true;
}

std::atomic<int> file_writes{0};

bool disk_full() {
  const char* at = std::getenv("BCD_DISK_FULL_AT");
  if (!at || ++file_writes < std::atoi(at)) return false;
  errno = ENOSPC;
  return true;
}

bool refused(const char* variable, int error) {
  const char* value = std::getenv(variable);
  if (!value || std::strcmp(value, "no") != 0) return false;
  errno = error;
  return true;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
  count(kRename);
  if (move_fails()) return -1;
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  count(kRename);
  if (move_fails()) return -1;
  return next<int (*)(int, const char*, int, const char*)>("renameat")(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  count(kRename);
  if (move_fails() || (flags != 0 && refused("BCD_RENAME_FLAGS", EINVAL))) return -1;
  return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
      from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to) {
  count(kLink);
  if (move_fails() || refused("BCD_LINKS", EPERM)) return -1;
  return next<int (*)(const char*, const char*)>("link")(from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  count(kLink);
  if (move_fails() || refused("BCD_LINKS", EPERM)) return -1;
  return next<int (*)(int, const char*, int, const char*, int)>("linkat")(from_dir, from, to_dir,
                                                                          to, flags);
}

int fsync(int fd) {
  count(kSync);
  if (listed("BCD_INTERRUPT_FSYNC", ++fsyncs)) ::raise(SIGINT);
  return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
  count(kSync);
  return next<int (*)(int)>("fdatasync")(fd);
}

int unlink(const char* name) {
  count(kUnlink);
  return next<int (*)(const char*)>("unlink")(name);
}

int unlinkat(int dir, const char* name, int flags) {
  count(kUnlink);
  return next<int (*)(int, const char*, int)>("unlinkat")(dir, name, flags);
}

int mkdir(const char* path, mode_t mode) {
  count(kMkdir);
  return next<int (*)(const char*, mode_t)>("mkdir")(path, mode);
}

int mkdirat(int dir, const char* path, mode_t mode) {
  count(kMkdir);
  return next<int (*)(int, const char*, mode_t)>("mkdirat")(dir, path, mode);
}

// Only writes to files: what the console gets differs from run to run.
ssize_t write(int fd, const void* bytes, size_t size) {
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    count(kWrite);
    // What the tool says goes on, as to a terminal, so the test can read it.
    if (fd > 2 && disk_full()) return -1;
  }
  return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, bytes, size);
}

ssize_t copy_file_range(int in, off_t* in_offset, int out, off_t* out_offset, size_t size,
                        unsigned flags) {
  if (disk_full()) return -1;
  return next<ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned)>("copy_file_range")(
      in, in_offset, out, out_offset, size, flags);
}

int statvfs(const char* path, struct statvfs* info) {
  int result = next<int (*)(const char*, struct statvfs*)>("statvfs")(path, info);
  const char* free = std::getenv("BCD_FREE_BYTES");
  if (result == 0 && free && info->f_frsize > 0) {
    info->f_bavail = std::strtoull(free, nullptr, 10) / info->f_frsize;
  }
  return result;
}

}  // extern "C"
