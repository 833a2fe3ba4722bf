#include "game/change_steps.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/file_moves.h"
#include "platform/folder.h"
#include "platform/temp_name.h"

namespace bcd::game {
namespace {

bool holds(const platform::OutputDirectory& dir, const std::string& name,
           const platform::FileStamp& stamp) {
  return platform::stamp_of(dir, name) == stamp;
}

// A new file that never took its name: only ever a copy.
void drop_unplaced(const JournalEntry& entry, const platform::OutputDirectory& dir) {
  if (!entry.removal && holds(dir, entry.temp, entry.new_file)) {
    platform::remove_file(dir, entry.temp);
  }
}

// The new file is in place: for a removal, the old file is gone from its name.
bool in_place(const JournalEntry& entry, const platform::OutputDirectory& dir) {
  if (entry.removal) return !holds(dir, entry.name, *entry.old_file);
  return holds(dir, entry.name, entry.new_file);
}

// False when the old file is not back under its name.
bool undo_entry(const JournalEntry& entry, const platform::OutputDirectory& dir) {
  drop_unplaced(entry, dir);
  if (!entry.old_file) {
    if (holds(dir, entry.name, entry.new_file)) return platform::remove_file(dir, entry.name);
    return true;
  }
  if (holds(dir, entry.name, *entry.old_file)) {
    // The aside is a second name of the old file, or was never made.
    if (holds(dir, entry.aside, *entry.old_file)) platform::remove_file(dir, entry.aside);
    return true;
  }
  // Whatever else stands at the name now was put there since the change
  // stopped: it is someone's own file, and stays; so does the journal.
  bool name_is_ours = (!entry.removal && holds(dir, entry.name, entry.new_file)) ||
                      !platform::name_taken(dir, entry.name);
  if (name_is_ours && holds(dir, entry.aside, *entry.old_file) &&
      platform::move_file(dir, entry.aside, entry.name, true) == platform::MoveResult::moved) {
    return true;
  }
  if (!entry.removal && holds(dir, entry.name, entry.new_file)) {
    platform::remove_file(dir, entry.name);
  }
  return false;
}

bool finish_entry(const JournalEntry& entry, const platform::OutputDirectory& dir) {
  drop_unplaced(entry, dir);
  if (!entry.old_file || entry.backup || !holds(dir, entry.aside, *entry.old_file)) return true;
  return platform::remove_file(dir, entry.aside);
}

void sync_all(const EntryFolders& folders) {
  for (const platform::OutputDirectory* dir : folders) {
    if (dir) platform::sync_directory(*dir);
  }
}

// The folder `path` below `game`, never through a link; nothing when a part
// of it is not there.
std::optional<platform::OutputDirectory> open_below(const platform::OutputDirectory& game,
                                                    const std::vector<std::string>& path) {
  std::optional<platform::OutputDirectory> dir;
  const platform::OutputDirectory* at = &game;
  for (const std::string& part : path) {
    dir = platform::OutputDirectory::open_inside(*at, part);
    if (!dir) return std::nullopt;
    at = &*dir;
  }
  return dir;
}

}  // namespace

bool every_new_file_in_place(const ChangeJournal& journal, const EntryFolders& folders) {
  for (std::size_t i = 0; i < journal.entries.size(); ++i) {
    // A folder gone with what was in it: emptied by a change that was
    // finishing, or made by one that was being undone.
    if (!folders[i]) {
      if (in_folders(journal.emptied_folders, journal.entries[i])) continue;
      return false;
    }
    if (!in_place(journal.entries[i], *folders[i])) return false;
  }
  return true;
}

bool finish_change(const ChangeJournal& journal, const EntryFolders& folders) {
  bool done = true;
  for (std::size_t i = 0; i < journal.entries.size(); ++i) {
    done = (!folders[i] || finish_entry(journal.entries[i], *folders[i])) && done;
  }
  sync_all(folders);
  return done;
}

std::vector<std::size_t> undo_change(const ChangeJournal& journal, const EntryFolders& folders) {
  std::vector<std::size_t> stranded;
  for (std::size_t i = journal.entries.size(); i-- > 0;) {
    if (folders[i] && !undo_entry(journal.entries[i], *folders[i])) stranded.push_back(i);
  }
  sync_all(folders);
  return stranded;
}

void remove_folders(const std::vector<std::vector<std::string>>& list,
                    const platform::OutputDirectory& game) {
  for (std::size_t i = list.size(); i-- > 0;) {
    std::vector<std::string> parent = list[i];
    std::string name = parent.back();
    parent.pop_back();
    std::optional<platform::OutputDirectory> holder;
    if (!parent.empty()) {
      holder = open_below(game, parent);
      if (!holder) continue;
    }
    const platform::OutputDirectory& outer = parent.empty() ? game : *holder;
    if (std::optional<platform::OutputDirectory> made =
            platform::OutputDirectory::open_inside(outer, name)) {
      for (const std::string& inside :
           platform::names_in(*made).value_or(std::vector<std::string>{})) {
        if (inside.starts_with(platform::kTempPrefix) && platform::stamp_of(*made, inside)) {
          platform::remove_file(*made, inside);
        }
      }
    }
    platform::remove_empty_folder(outer, native(name));
    platform::sync_directory(outer);
  }
}

bool in_folders(const std::vector<std::vector<std::string>>& list, const JournalEntry& entry) {
  for (const std::vector<std::string>& made : list) {
    if (entry.folder.size() >= made.size() &&
        std::equal(made.begin(), made.end(), entry.folder.begin())) {
      return true;
    }
  }
  return false;
}

}  // namespace bcd::game
