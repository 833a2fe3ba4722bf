#include "game/change_steps.h"

#include "platform/file_moves.h"

namespace bcd::game {
namespace {

bool holds(const platform::OutputDirectory& dir, const std::string& name,
           const platform::FileStamp& stamp) {
  return platform::stamp_of(dir, name) == stamp;
}

// A new file that never took its name: only ever a copy.
void drop_unplaced(const JournalEntry& entry, const platform::OutputDirectory& dir) {
  if (holds(dir, entry.temp, entry.new_file)) platform::remove_file(dir, entry.temp);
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
  bool name_is_ours =
      holds(dir, entry.name, entry.new_file) || !platform::name_taken(dir, entry.name);
  if (name_is_ours && holds(dir, entry.aside, *entry.old_file) &&
      platform::move_file(dir, entry.aside, entry.name, true) == platform::MoveResult::moved) {
    return true;
  }
  if (holds(dir, entry.name, entry.new_file)) platform::remove_file(dir, entry.name);
  return false;
}

bool finish_entry(const JournalEntry& entry, const platform::OutputDirectory& dir) {
  drop_unplaced(entry, dir);
  if (!entry.old_file || entry.backup || !holds(dir, entry.aside, *entry.old_file)) return true;
  return platform::remove_file(dir, entry.aside);
}

void sync_all(const EntryFolders& folders) {
  for (const platform::OutputDirectory* dir : folders) platform::sync_directory(*dir);
}

}  // namespace

bool every_new_file_in_place(const ChangeJournal& journal, const EntryFolders& folders) {
  for (std::size_t i = 0; i < journal.entries.size(); ++i) {
    if (!holds(*folders[i], journal.entries[i].name, journal.entries[i].new_file)) return false;
  }
  return true;
}

bool finish_change(const ChangeJournal& journal, const EntryFolders& folders) {
  bool done = true;
  for (std::size_t i = 0; i < journal.entries.size(); ++i) {
    done = finish_entry(journal.entries[i], *folders[i]) && done;
  }
  sync_all(folders);
  return done;
}

std::vector<std::size_t> undo_change(const ChangeJournal& journal, const EntryFolders& folders) {
  std::vector<std::size_t> stranded;
  for (std::size_t i = journal.entries.size(); i-- > 0;) {
    if (!undo_entry(journal.entries[i], *folders[i])) stranded.push_back(i);
  }
  sync_all(folders);
  return stranded;
}

}  // namespace bcd::game
