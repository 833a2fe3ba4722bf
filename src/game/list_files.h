// The list files a PATH stands for, as every command over games sees them:
// every one of a game folder in the order bcdunpack reads them, or PATH
// itself when it is one list file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bcd::game {

struct ListFile {
  std::string source_dir;  // native
  std::string name;        // native, in source_dir
  std::string shown;       // native: as the user can type it back
};

// PATH as a folder and a file name in it.
ListFile file_of_path(const std::string& path);

// None when PATH is a folder without list files.
std::vector<ListFile> list_files_of(const std::string& path);

// The game folder of PATH: PATH itself when it is a folder, else the folder
// its list file lies in.
std::string game_folder_of(const std::string& path);

// The archive beside its list, for messages and listings: the list's name
// for it (Shift_JIS) converted, so that it joins the native folder.
std::string shown_archive_path(std::string_view source_dir, std::string_view archive_name);

// `dir` and `name` as a path the user can type back.
std::string joined_path(std::string_view dir, std::string_view name);

}  // namespace bcd::game
