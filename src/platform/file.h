// File streams: list files and archives read from the source directory,
// member files written into an output directory.
//
// Every file is named by a directory and a name relative to it, so the
// platform joins them its own way and no separator is ever searched for again
// in a joined string. Names that came from a list file are Shift_JIS; the
// platform hands them to the file system in its own form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/text.h"

namespace bcd::platform {

// Owns one open operating-system handle; -1 is none, on every platform.
class Handle {
 public:
  Handle() = default;
  explicit Handle(std::intptr_t value) : value_(value) {}
  Handle(Handle&& other) noexcept : value_(other.release()) {}
  Handle& operator=(Handle&& other) noexcept;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle();

  std::intptr_t get() const { return value_; }
  std::intptr_t release();

 private:
  std::intptr_t value_ = -1;
};

// What a file or directory is, whatever name reached it: two names with the
// same identity are one file (a hard link, a link, another spelling). Device
// and inode on POSIX; volume serial number and file index on Windows.
struct FileId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// The identity of the directory `dir` (native), following links.
std::optional<FileId> directory_id(std::string_view dir);

// A regular file opened for reading, without locking others out.
class InputFile {
 public:
  // `dir` (native) joined with `name`, which may hold separators of its own.
  // Fails for anything that is not a regular file: a directory, a FIFO. Where
  // the file system tells letter case apart and `name` does not exist as
  // written, each component is looked up ignoring ASCII case, as Windows
  // would: the exact spelling wins, else the first match in byte order.
  static std::optional<InputFile> open(std::string_view dir, Piece name);

  // The file `name` (native, one component) that a listing of the folder
  // `dir` showed as a regular file: opened without a look first and never
  // through a link. The caller reads exactly the size the listing showed and
  // one byte more, which tells anything swapped in since.
  static std::optional<InputFile> open_listed(std::string_view dir, std::string_view name);

  // Reads up to buffer.size() bytes from the current position: the number of
  // bytes read, 0 at the end, -1 on a read error.
  std::ptrdiff_t read(std::span<char> buffer);

  // Reads `buffer.size()` bytes that start `offset` bytes into the file, fewer
  // only where the file ends: the number read, or -1 on a read error.
  std::ptrdiff_t read_at(std::int64_t offset, std::span<char> buffer);

  std::optional<FileId> id() const;

  const Handle& handle() const { return handle_; }

 private:
  explicit InputFile(Handle handle) : handle_(std::move(handle)) {}
  Handle handle_;
};

// A directory that files are written to.
class OutputDirectory {
 public:
  // Makes the directory `name` (one path component) in the current working
  // directory unless it exists already as a directory (or a link to one),
  // then opens it. Fails otherwise.
  static std::optional<OutputDirectory> make(Piece name);

  // An existing directory at `path` (native), relative to the current
  // working directory or absolute, as the packer writes into it.
  static std::optional<OutputDirectory> open(std::string_view path);

  // The directory `name` (one path component) inside `parent`, made unless
  // it exists already as a directory. Fails otherwise.
  static std::optional<OutputDirectory> make_inside(const OutputDirectory& parent, Piece name);

  // The existing directory `fs_name` (one component in the file system's
  // form) inside `parent`, never through a link. Fails otherwise.
  static std::optional<OutputDirectory> open_inside(const OutputDirectory& parent,
                                                    std::string_view fs_name);

  std::optional<FileId> id() const;

  const Handle& handle() const { return handle_; }
  const std::string& fs_name() const { return fs_name_; }

 private:
  OutputDirectory(Handle handle, std::string fs_name)
      : handle_(std::move(handle)), fs_name_(std::move(fs_name)) {}
  Handle handle_;        // where the platform can create files relative to a handle
  std::string fs_name_;  // where it needs the directory's name instead
};

// A file being written into an output directory. An existing file is never
// written into: its replacement is written to a new temporary file beside it
// and renamed over it by commit(), so a hard link elsewhere keeps its content
// and a failure leaves the earlier file exactly as it was. A file that is
// neither committed nor discarded is discarded when it goes.
class OutputFile {
 public:
  // Creates `name` (one path component) in `dir`. A new name is created in
  // place; an existing regular file gets a replacement. Fails when something
  // else stands there (a directory, a symbolic link, a read-only file, a
  // device) or when the file there is one of `keep`.
  static std::optional<OutputFile> create(const OutputDirectory& dir, Piece name,
                                          std::span<const FileId> keep = {});

  // Creates `name` (one path component) in `dir` only where nothing stands
  // under that name yet; otherwise fails, with `exists` set when the reason
  // is something already there (a file, a folder, a link).
  static std::optional<OutputFile> create_new(const OutputDirectory& dir, Piece name, bool& exists);

  // As create(), but written to a hidden temporary beside `name` even when
  // the name is new, so that a kill never leaves a partial file under it:
  // commit() flushes it and renames it into place, over an earlier file
  // only then.
  static std::optional<OutputFile> create_whole(const OutputDirectory& dir, Piece name,
                                                std::span<const FileId> keep = {});

  // Always a replacement for `name` (one path component), whether or not it
  // exists yet: nothing shows under `name` until commit(), which also makes
  // sure the bytes are on the disk before the rename, since what it replaces
  // (a packer's list file or archive) was written once and kept.
  static std::optional<OutputFile> create_replacement(const OutputDirectory& dir, Piece name);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Writes all of `bytes`; false when a write fails (disk full, I/O error).
  bool write(std::span<const char> bytes);

  // Closes the file and puts it in place under its name. False when closing
  // or the rename fails; the file is then discarded and an earlier file of
  // that name is left as it was.
  bool commit();

  // Closes a replacement, its bytes on the disk, without putting it in place:
  // one of a set that replace_together puts in place as one. False when
  // flushing or closing fails; the file is then discarded.
  bool finish();

  // Closes the file and removes what this file created: a partly written
  // member is not left behind, and an earlier file of that name stays.
  void discard();

  const Handle& handle() const { return handle_; }
  const OutputDirectory& dir() const { return *dir_; }
  // The file system's names of the target and of the temporary file the
  // replacement is written to until it is put in place.
  const std::string& fs_name() const { return fs_name_; }
  const std::string& temp_name() const { return temp_name_; }
  // Finished (closed and flushed), not yet in place.
  bool finished() const { return closed_; }
  // The temporary file took its name by a rename of the caller's: there is
  // nothing left to discard.
  void mark_placed() { open_ = false; }

 private:
  bool close_flushed();

  OutputFile(Handle handle, const OutputDirectory& dir, std::string fs_name, std::string temp_name)
      : handle_(std::move(handle)),
        dir_(&dir),
        fs_name_(std::move(fs_name)),
        temp_name_(std::move(temp_name)) {}
  Handle handle_;
  const OutputDirectory* dir_;
  std::string fs_name_;
  std::string temp_name_;  // empty: written in place under fs_name_
  bool durable_ = false;   // flushed to the disk before the rename
  bool open_ = true;       // neither committed nor discarded yet
  bool closed_ = false;    // finished: closed, not yet in place
};

struct CopyResult {
  std::int64_t copied = 0;  // fewer than asked when the archive ends first
  bool failed = false;      // a read or a write failed
};

// Copies `size` bytes that start `offset` bytes into `from` to the end of `to`.
CopyResult copy_range(InputFile& from, std::int64_t offset, std::int64_t size, OutputFile& to);

}  // namespace bcd::platform
