// What the packer asks of the file system about folders and the files in
// them. Paths and names here are native.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace bcd::platform {

enum class EntryKind { missing, regular, directory, other };  // other: a link, a device...

struct FolderEntry {
  std::string name;
  EntryKind kind;
  std::int64_t size;  // for a regular file
};

// The native name of what stands at `name` in `dir`, found as Windows finds
// names: where the file system tells letter case apart and `name` does not
// exist as written, a name that differs only in ASCII letter case (DATA.BCD
// for data.bcd). `name` in its native form when there is none.
std::string existing_spelling(const OutputDirectory& dir, Piece name);

// What stands at `name` in `dir`, a symbolic link not followed.
EntryKind kind_of(const OutputDirectory& dir, Piece name);

// Every entry of the folder `path` but "." and "..", in no particular
// order; nothing when it cannot be read.
std::optional<std::vector<FolderEntry>> list_folder(std::string_view path);

// The folder's own name: the last component of `path` as written, so a
// link keeps its own name; for a path that ends in "." or ".." the last
// component of its absolute path (so "." gives the name of the current
// directory).
std::optional<std::string> folder_own_name(std::string_view path);

// Makes the folder `path` (native), and its parents, where missing. False
// when something else stands in the way or a folder cannot be made.
bool make_folder_path(std::string_view path);

// Removes the folder `name` in `dir` if it is empty.
void remove_empty_folder(const OutputDirectory& dir, Piece name);

// The size of an open file, as it is now.
std::optional<std::int64_t> file_size(const InputFile& file);

}  // namespace bcd::platform
