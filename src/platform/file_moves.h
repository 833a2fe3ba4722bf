// Renames and removals of files inside one output directory, by the names
// OutputFile keeps (the file system's form of a single component).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"

namespace bcd::platform {

enum class MoveResult { moved, target_exists, failed };

// Renames `from` to `to` in `dir`. Without `replace` an existing `to` is
// never touched (target_exists); with it, `to` is replaced in one step.
MoveResult move_file(const OutputDirectory& dir, const std::string& from, const std::string& to,
                     bool replace);

// Removes the file `name` of `dir`; false when it stays.
bool remove_file(const OutputDirectory& dir, const std::string& name);

// Whether a file or anything else stands at `name` in `dir`.
bool name_taken(const OutputDirectory& dir, const std::string& name);

// Whether `name` is longer than the file system of `dir` lets a name be, so
// that nothing can ever stand at it.
bool name_too_long(const OutputDirectory& dir, const std::string& name);

// Makes the renames done in `dir` so far last through a power cut.
void sync_directory(const OutputDirectory& dir);

enum class LinkResult { linked, target_exists, unsupported, failed };

// Gives the file `from` of `dir` the second name `to`, so that it stays
// reachable when `from` is replaced. `unsupported` where the file system
// keeps no second names (FAT, a Windows share).
LinkResult link_file(const OutputDirectory& dir, const std::string& from, const std::string& to);

// What tells one regular file from another across renames, second names and
// a restart: its index on the volume (not the volume's number, which a
// restart may change) and its size.
struct FileStamp {
  std::uint64_t index = 0;
  std::int64_t size = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the regular file `name` in `dir`, a link not followed;
// nothing for anything else or nothing there.
std::optional<FileStamp> stamp_of(const OutputDirectory& dir, const std::string& name);

// The index of the folder itself, as in FileStamp.
std::optional<std::uint64_t> folder_index(const OutputDirectory& dir);

// The names in `dir` (the file system's form), "." and ".." left out;
// nothing when it cannot be read.
std::optional<std::vector<std::string>> names_in(const OutputDirectory& dir);

}  // namespace bcd::platform
