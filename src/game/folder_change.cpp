#include "game/folder_change.h"

#include <optional>

#include "game/change_journal.h"
#include "game/change_steps.h"
#include "platform/file_moves.h"
#include "platform/folder.h"
#include "platform/temp_name.h"

namespace bcd::game {
namespace {

// The journal's line for one finished file, its old file's aside chosen.
std::optional<JournalEntry> entry_for(const Replacement& replacement) {
  if (!replacement.file) {
    JournalEntry entry;
    entry.folder = replacement.folder;
    entry.name = replacement.removes;
    entry.old_file = platform::stamp_of(*replacement.dir, entry.name);
    if (!entry.old_file) return std::nullopt;
    entry.aside = platform::next_aside_name();
    entry.removal = true;
    return entry;
  }
  platform::OutputFile& file = *replacement.file;
  const platform::OutputDirectory& dir = file.dir();
  JournalEntry entry;
  entry.folder = replacement.folder;
  entry.name = file.fs_name();
  entry.temp = file.temp_name();
  std::optional<platform::FileStamp> made = platform::stamp_of(dir, entry.temp);
  if (!file.finished() || !made) return std::nullopt;
  entry.new_file = *made;
  if (platform::name_taken(dir, entry.name)) {
    // Anything but a regular file (a folder, a link) is not replaced.
    entry.old_file = platform::stamp_of(dir, entry.name);
    if (!entry.old_file) return std::nullopt;
  }
  // Whatever stands at NAME.orig stays (the first backup is the game's own
  // file); the old file goes under a hidden name then, and with the change.
  std::string backup =
      replacement.backup_name.empty() ? entry.name + ".orig" : replacement.backup_name;
  entry.backup = replacement.keep_backup && !platform::name_taken(dir, backup);
  entry.aside = entry.backup ? backup : platform::next_aside_name();
  // A name too long for ".orig" to fit: the backup asked for is kept all
  // the same, under the hidden name, which the run then names.
  if (replacement.keep_backup && replacement.backup_name.empty() && entry.old_file &&
      platform::name_too_long(dir, backup)) {
    entry.backup = true;
  }
  return entry;
}

// The old file under its second name, then the new one under its name. A
// file system without second names gets a move aside instead: for that
// moment the name is free, and the journal says where the old file is.
bool swap_in(const JournalEntry& entry, const Replacement& replacement) {
  const platform::OutputDirectory& dir =
      replacement.file ? replacement.file->dir() : *replacement.dir;
  if (entry.old_file) {
    platform::LinkResult linked = platform::link_file(dir, entry.name, entry.aside);
    if (linked == platform::LinkResult::unsupported) {
      if (platform::move_file(dir, entry.name, entry.aside, false) != platform::MoveResult::moved) {
        return false;
      }
    } else if (linked != platform::LinkResult::linked) {
      return false;
    }
  }
  if (entry.removal) {
    return !platform::name_taken(dir, entry.name) || platform::remove_file(dir, entry.name);
  }
  if (platform::move_file(dir, entry.temp, entry.name, true) != platform::MoveResult::moved) {
    return false;
  }
  replacement.file->mark_placed();
  return true;
}

ReplaceOutcome fail_at(std::size_t index, std::span<const Replacement> replacements) {
  ReplaceOutcome outcome;
  outcome.failed = index;
  for (const Replacement& replacement : replacements) {
    if (replacement.file) replacement.file->discard();
  }
  return outcome;
}

}  // namespace

NewFolders::~NewFolders() {
  if (made_.empty()) return;
  ChangeJournal journal;
  journal.made_folders = made_;
  remove_folders(journal.made_folders, *game_);
  remove_journal(*game_);
}

std::optional<platform::OutputDirectory> NewFolders::make(const std::vector<std::string>& path) {
  std::optional<platform::OutputDirectory> dir;
  std::vector<std::string> reached;
  for (const std::string& part : path) {
    const platform::OutputDirectory& parent = dir ? *dir : *game_;
    reached.push_back(part);
    std::optional<platform::OutputDirectory> inside =
        platform::OutputDirectory::open_inside(parent, part);
    if (!inside) {
      if (platform::name_taken(parent, part)) return std::nullopt;  // a file, a link
      ChangeJournal journal;
      std::optional<std::uint64_t> index = platform::folder_index(*game_);
      if (!index) return std::nullopt;
      journal.folder = *index;
      journal.made_folders = made_;
      journal.made_folders.push_back(reached);
      if (!write_journal(*game_, journal, !made_.empty())) return std::nullopt;
      made_.push_back(reached);
      if (!platform::OutputDirectory::make_inside(parent, native(part))) return std::nullopt;
      platform::sync_directory(parent);
      inside = platform::OutputDirectory::open_inside(parent, part);
      if (!inside) return std::nullopt;
    }
    dir = std::move(inside);
  }
  return dir;
}

ReplaceOutcome replace_together(std::span<const Replacement> replacements,
                                const platform::OutputDirectory& game, NewFolders* new_folders,
                                const std::vector<std::vector<std::string>>& emptied) {
  ChangeJournal journal;
  if (new_folders) journal.made_folders = new_folders->made();
  journal.emptied_folders = emptied;
  bool over_own = !journal.made_folders.empty();
  EntryFolders folders;
  std::optional<std::uint64_t> game_index = platform::folder_index(game);
  if (!game_index) return fail_at(0, replacements);
  journal.folder = *game_index;
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    std::optional<JournalEntry> entry = entry_for(replacements[i]);
    if (!entry) return fail_at(i, replacements);
    journal.entries.push_back(std::move(*entry));
    folders.push_back(replacements[i].file ? &replacements[i].file->dir() : replacements[i].dir);
  }
  if (!write_journal(game, journal, over_own)) return fail_at(0, replacements);
  if (new_folders) new_folders->handed_over();
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    if (swap_in(journal.entries[i], replacements[i])) continue;
    ReplaceOutcome outcome = fail_at(i, replacements);
    for (std::size_t index : undo_change(journal, folders)) {
      outcome.stranded.push_back({index, journal.entries[index].aside});
    }
    if (outcome.stranded.empty()) {
      remove_folders(journal.made_folders, game);
      remove_journal(game);
    }
    return outcome;
  }
  for (const platform::OutputDirectory* dir : folders) platform::sync_directory(*dir);
  ReplaceOutcome outcome;
  // Every new file is in place: from here on the change counts as done, and
  // a kill before the journal goes is finished by whoever finds it.
  if (finish_change(journal, folders)) {
    remove_folders(journal.emptied_folders, game);
    remove_journal(game);
  }
  outcome.placed = true;
  for (const JournalEntry& entry : journal.entries) {
    outcome.backups.push_back(entry.old_file && entry.backup ? entry.aside : std::string());
  }
  return outcome;
}

}  // namespace bcd::game
