/*
 * Turns a user's path into the list files to read: a folder yields every list file a scan finds in
 * it, and anything else is taken as one list file, split into folder and name. It also joins
 * folder and name for display, and gives the folder a path's game lives in.
 */
#include "game/list_files.h"

#include <array>

#include "extract/list_scan.h"
#include "path/member_path.h"
#include "path/path_split.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/process.h"

namespace bcd::game {
namespace {

struct SplitPath {
  std::string dir;
  std::string name;
};

SplitPath split_native(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && !platform::is_native_separator(path[end - 1])) --end;
  if (end == 0) return {".", std::string(path)};
  return {std::string(path.substr(0, end)), std::string(path.substr(end))};
}

}  // namespace

std::string joined_path(std::string_view dir, std::string_view name) {
  std::string path(dir);
  // A separator is added only when the folder does not already end in one, and an empty folder
  // leaves the name as it is.
  if (!path.empty() && !platform::is_native_separator(path.back())) {
    path += platform::shown_separator();
  }
  path += name;
  return path;
}

std::string shown_archive_path(std::string_view source_dir, std::string_view archive_name) {
  std::string name = with_separator(archive_name, platform::shown_separator());
  return joined_path(source_dir, platform::unicode_text(std::array{shift_jis(name)}));
}

std::string game_folder_of(const std::string& path) {
  return platform::directory_id(path) ? path : split_native(path).dir;
}

ListFile file_of_path(const std::string& path) {
  SplitPath split = split_native(path);
  return {std::move(split.dir), std::move(split.name), path};
}

std::vector<ListFile> list_files_of(const std::string& path) {
  if (!platform::directory_id(path)) return {file_of_path(path)};
  std::vector<ListFile> lists;
  for (std::string& name : list_files_in(path)) {
    std::string shown = joined_path(path, name);
    lists.push_back({path, std::move(name), std::move(shown)});
  }
  return lists;
}

}  // namespace bcd::game
