// Faults that a run of the tool meets in the file system itself, made with
// fanotify (which needs root): reads of a file that fail as if the disk had
// gone bad, and a record of which files the tool opened at all.
#pragma once

#include <filesystem>
#include <thread>
#include <vector>

namespace e2e {

class FileFaults {
 public:
  // Whether this process may watch files this way (root with CAP_SYS_ADMIN).
  static bool available();

  // From now until destruction, every read of a file in `unreadable` after
  // the first `good_reads` of them fails (EPERM), while opening it still
  // works; every open of a file in `watched` is noted. The paths must exist.
  // With `interrupt_reader`, those reads are let through instead, the first
  // of them only after its reader got SIGINT, as from Ctrl+C.
  FileFaults(const std::vector<std::filesystem::path>& unreadable,
             const std::vector<std::filesystem::path>& watched, int good_reads = 0,
             bool interrupt_reader = false);
  ~FileFaults();
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  // The files of `watched` that were opened, as given. Call after the run.
  std::vector<std::filesystem::path> opened() const;

 private:
  struct Watch {
    std::filesystem::path path;
    int group;  // a group of its own, so any event in it means this file
  };
  void answer_reads();

  int reads_ = -1;      // the group that answers for the unreadable files
  int good_reads_ = 0;  // reads still to let through
  bool interrupt_reader_ = false;
  bool interrupted_ = false;  // the reader got its SIGINT
  int stop_[2] = {-1, -1};    // written to end the answering thread
  std::vector<Watch> watches_;
  std::thread thread_;
};

// A file that the file system refuses to rename, replace or remove (the
// immutable mark, which needs root), as a bind-mounted or locked file is,
// until destruction. available() tells whether the file system takes the mark.
class ImmutableFile {
 public:
  explicit ImmutableFile(const std::filesystem::path& path);
  ~ImmutableFile();
  ImmutableFile(const ImmutableFile&) = delete;
  ImmutableFile& operator=(const ImmutableFile&) = delete;

  bool available() const { return set_; }

 private:
  bool change(bool immutable);

  std::filesystem::path path_;
  bool set_ = false;
};

// A file held open by a Windows program under the Windows runner (Wine), as
// a running game holds its list file: without delete sharing, so that it can
// be neither renamed nor replaced, until destruction. Needs BCD_HOLD_OPEN
// (the holding program) and BCDUNPACK_RUNNER; available() says whether the
// file is held. With `folder`, the path is a game folder, held as a running
// pack holds it.
class HeldByWindowsProgram {
 public:
  explicit HeldByWindowsProgram(const std::filesystem::path& path, bool folder = false);
  ~HeldByWindowsProgram();
  HeldByWindowsProgram(const HeldByWindowsProgram&) = delete;
  HeldByWindowsProgram& operator=(const HeldByWindowsProgram&) = delete;

  bool available() const { return held_; }

 private:
  int pid_ = -1;
  int input_ = -1;  // the program's standard input: closing it lets the file go
  bool held_ = false;
};

}  // namespace e2e
