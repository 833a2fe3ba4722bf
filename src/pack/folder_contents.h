// The files of the folder being packed, at any depth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bcd {

struct FolderFile {
  std::string subfolder;    // native folder names below FOLDER joined with '/'; empty: FOLDER
  std::string native_name;  // one component
  std::int64_t size = 0;
  bool leftover = false;            // packed only for a record that names it (see leftover_files.h)
  bool in_leftover_folder = false;  // skipped with its folder, without a line of its own
};

// The folder that holds a file of `folder`, as the platform opens it.
std::string folder_dir(std::string_view folder, std::string_view subfolder);

// The file's path below FOLDER with backslashes, as messages show it.
std::string shown_path(std::string_view subfolder, std::string_view native_name);

// Every regular file in `folder` and its subfolders. Hidden and leftover
// subfolders are named as skipped; their files count as leftovers. Nothing
// when a folder cannot be read or holds anything else (a link, a device), or
// when one of its subfolders is the directory `out_dir`, where the new pair
// would be packed into the next one: each has been reported by name.
std::optional<std::vector<FolderFile>> read_folder(std::string_view folder,
                                                   std::string_view out_dir);

// Says that the leftover `file` is not packed.
void report_skipped(std::string_view folder, const FolderFile& file);

}  // namespace bcd
