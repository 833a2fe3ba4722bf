// Preloaded into a run of the tool (LD_PRELOAD) to make single calls of the
// C library fail, so that the tests reach steps no file system can be made
// to fail on cue:
//   BCD_FAIL_MOVES=4,6   the 4th and 6th call that renames or links a file
//                        (rename, renameat, renameat2, link, linkat) fail, EIO;
//   BCD_INTERRUPT_FSYNC=2  the 2nd fsync sends the process SIGINT first, as
//                        Ctrl+C while the disk is busy;
//   BCD_RENAME_FLAGS=no  renameat2 takes no flags (EINVAL), as on a network
//                        file system; with BCD_LINKS=no, link and linkat fail
//                        (EPERM) too, as on a Windows share.
// Counts start at 1 and cover the whole run.
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> moves{0};
std::atomic<int> fsyncs{0};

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
  if (move_fails()) return -1;
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  if (move_fails()) return -1;
  return next<int (*)(int, const char*, int, const char*)>("renameat")(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  if (move_fails() || (flags != 0 && refused("BCD_RENAME_FLAGS", EINVAL))) return -1;
  return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
      from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to) {
  if (move_fails() || refused("BCD_LINKS", EPERM)) return -1;
  return next<int (*)(const char*, const char*)>("link")(from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  if (move_fails() || refused("BCD_LINKS", EPERM)) return -1;
  return next<int (*)(int, const char*, int, const char*, int)>("linkat")(from_dir, from, to_dir,
                                                                          to, flags);
}

int fsync(int fd) {
  if (listed("BCD_INTERRUPT_FSYNC", ++fsyncs)) ::raise(SIGINT);
  return next<int (*)(int)>("fsync")(fd);
}

}  // extern "C"
