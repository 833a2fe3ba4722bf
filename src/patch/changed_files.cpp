#include "patch/changed_files.h"

#include <map>

#include "common/messages.h"
#include "common/print.h"
#include "extract/list_reader.h"
#include "game/list_files.h"
#include "pack/pack_command.h"
#include "platform/file_moves.h"
#include "platform/folder.h"
#include "platform/name_forms.h"
#include "platform/process.h"
#include "platform/temp_name.h"

namespace bcd::patch {
namespace {

// Everything in the folder `path` (`dir`), the folders below included: the
// staging folder holds only what the packs made there.
void remove_contents(const platform::OutputDirectory& dir, const std::string& path) {
  std::optional<std::vector<platform::FolderEntry>> entries = platform::list_folder(path);
  if (!entries) return;
  for (const platform::FolderEntry& entry : *entries) {
    if (entry.kind == platform::EntryKind::directory) {
      std::optional<platform::OutputDirectory> inner =
          platform::OutputDirectory::open_inside(dir, entry.name);
      if (inner) remove_contents(*inner, game::joined_path(path, entry.name));
      platform::remove_empty_folder(dir, native(entry.name));
    } else {
      platform::remove_file(dir, entry.name);
    }
  }
}

// Removes the folder `name` of `parent` (at `path`) and all it holds.
void remove_folder(const platform::OutputDirectory& parent, const std::string& path,
                   const std::string& name) {
  std::optional<platform::OutputDirectory> dir = platform::OutputDirectory::open(path);
  if (dir) remove_contents(*dir, path);
  platform::remove_empty_folder(parent, native(name));
}

constexpr std::string_view kStagePrefix = ".bcdstage-";

// Staging folders that runs killed while making a patch left in `beside`:
// by their name, and free to hold, which a folder of a run still at work
// is not. Anything else there is left alone.
void clear_abandoned(const platform::OutputDirectory& parent, const std::string& beside) {
  std::optional<std::vector<platform::FolderEntry>> entries = platform::list_folder(beside);
  if (!entries) return;
  for (const platform::FolderEntry& entry : *entries) {
    if (entry.kind != platform::EntryKind::directory || !entry.name.starts_with(kStagePrefix)) {
      continue;
    }
    std::string path = game::joined_path(beside, entry.name);
    platform::FolderLock lock;
    if (lock.take(path) != platform::LockResult::held) continue;
    remove_folder(parent, path, entry.name);
  }
}

// Whether `dir` lies in a folder below `folder`, its ids compared up the
// tree: a patch written there would be one of the changed files.
bool lies_below(const std::string& dir, const std::string& folder) {
  std::optional<platform::FileId> top = platform::directory_id(folder);
  std::string at = dir.empty() ? std::string(".") : dir;
  std::optional<platform::FileId> id = platform::directory_id(at);
  bool below = false;
  // No tree is deeper than a path can name; the root is its own parent.
  for (int depth = 0; top && id && depth < 1024; ++depth) {
    if (*id == *top) return below;
    at = game::joined_path(at, "..");
    std::optional<platform::FileId> up = platform::directory_id(at);
    if (up == id) break;
    id = up;
    below = true;
  }
  return false;
}

}  // namespace

bool is_changed_files(const std::string& modified) {
  return platform::directory_id(modified) && game::list_files_of(modified).empty();
}

StagedGame::~StagedGame() {
  if (root_.empty()) return;
  game::ListFile place = game::file_of_path(root_);
  std::optional<platform::OutputDirectory> parent =
      platform::OutputDirectory::open(place.source_dir);
  if (parent) remove_folder(*parent, root_, place.name);
}

std::optional<StagedGame> stage_changed_files(const game::GameContents& original,
                                              const std::string& original_path,
                                              const std::string& modified, bool text,
                                              const std::string& beside) {
  // Each list by the folder extract writes its members to.
  std::map<std::string, std::vector<const game::ListContents*>> by_title;
  for (const game::ListContents& list : original.lists) {
    std::string title = platform::native_form(output_directory_name(list.archive_name));
    by_title[platform::name_key(title)].push_back(&list);
  }
  // A run killed with its output inside MODIFIED left its staging folder
  // there: cleared first, and never taken for a folder of changed files (nor
  // is the staging folder of a run still at work beside it).
  if (lies_below(beside, modified)) {
    std::string shown = beside;
    if (shown.size() > 1 && platform::is_native_separator(shown.back())) shown.pop_back();
    print_diagnostic(msg::kOutputIsFolder, {native(shown)});
    return std::nullopt;
  }
  std::optional<platform::OutputDirectory> parent = platform::OutputDirectory::open(beside);
  if (parent) clear_abandoned(*parent, beside);
  std::optional<std::vector<platform::FolderEntry>> entries = platform::list_folder(modified);
  if (entries) {
    std::erase_if(*entries, [](const platform::FolderEntry& entry) {
      return entry.kind == platform::EntryKind::directory && entry.name.starts_with(kStagePrefix);
    });
  }
  if (!entries) {
    print_diagnostic(msg::kNoDirectory, {native(modified)});
    return std::nullopt;
  }
  struct Work {
    std::string folder;
    const game::ListContents* list;
  };
  std::vector<Work> work;
  bool usable = true;
  for (const platform::FolderEntry& entry : *entries) {
    std::string shown = game::joined_path(modified, entry.name);
    auto found = by_title.find(platform::name_key(entry.name));
    if (entry.kind != platform::EntryKind::directory || found == by_title.end()) {
      print_diagnostic(msg::kPatchFolderOfNoList, {native(shown)});
      usable = false;
    } else if (found->second.size() > 1) {
      // Its files could be members of either list: only the packed game says
      // which.
      print_diagnostic(msg::kPatchFolderOfSeveralLists, {native(shown)});
      usable = false;
    } else {
      work.push_back({shown, found->second.front()});
    }
  }
  if (!usable) return std::nullopt;
  if (work.empty()) {
    print_diagnostic(msg::kPatchNothingToPatch, {native(original_path), native(modified)});
    return std::nullopt;
  }
  std::string name =
      std::string(kStagePrefix) + platform::next_temp_name().substr(platform::kTempPrefix.size());
  std::string root = game::joined_path(beside, name);
  std::optional<platform::OutputDirectory> made;
  if (parent) made = platform::OutputDirectory::make_inside(*parent, native(name));
  platform::FolderLock lock;
  if (made) lock.take(root);
  std::optional<platform::OutputDirectory> inner;
  if (made) inner = platform::OutputDirectory::make_inside(*made, native("game"));
  if (!inner) {
    print_diagnostic(msg::kCannotCreateDirectory, {native(root)});
    if (made) remove_folder(*parent, root, name);
    return std::nullopt;
  }
  StagedGame staged(root, std::move(lock));
  // The packs' own lines would name the hidden folder: the patch made is
  // what the user asked about.
  bool quiet = quiet_notices();
  set_quiet_notices(true);
  bool packed = true;
  for (const Work& item : work) {
    if (!packed) break;
    PackOptions options;
    options.folder = item.folder;
    options.out_dir = staged.folder();
    options.list = item.list->file.shown;
    options.add = true;
    options.force = true;
    options.backup = false;
    options.text = text;
    options.tool_conventions = true;
    options.quiet = true;
    packed = pack_and_report(options) == 0;
  }
  set_quiet_notices(quiet);
  if (!packed) return std::nullopt;
  return staged;
}

}  // namespace bcd::patch
