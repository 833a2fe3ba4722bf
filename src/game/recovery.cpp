#include "game/recovery.h"

#include <memory>
#include <optional>
#include <vector>

#include "common/messages.h"
#include "common/print.h"
#include "game/change_journal.h"
#include "game/change_steps.h"
#include "platform/file_moves.h"
#include "platform/folder_lock.h"
#include "platform/temp_name.h"

namespace bcd::game {
namespace {

// The folder of each entry, opened below the game folder and never through
// a link; nothing when one of them is not there.
std::optional<EntryFolders> open_folders(
    const ChangeJournal& journal, const platform::OutputDirectory& game,
    std::vector<std::unique_ptr<platform::OutputDirectory>>& held) {
  EntryFolders folders;
  for (const JournalEntry& entry : journal.entries) {
    const platform::OutputDirectory* dir = &game;
    for (const std::string& part : entry.folder) {
      std::optional<platform::OutputDirectory> inside =
          platform::OutputDirectory::open_inside(*dir, part);
      // A folder the change made, or emptied, is gone when a run was stopped
      // right after removing it: so is everything of the change in it.
      if (!inside &&
          (in_folders(journal.made_folders, entry) || in_folders(journal.emptied_folders, entry))) {
        dir = nullptr;
        break;
      }
      if (!inside) return std::nullopt;
      held.push_back(std::make_unique<platform::OutputDirectory>(std::move(*inside)));
      dir = held.back().get();
    }
    folders.push_back(dir);
  }
  return folders;
}

Recovery settle(const platform::OutputDirectory& game, std::string_view path) {
  FoundJournal found = read_journal(game);
  if (found.state == JournalState::none) return Recovery::nothing;
  if (found.state == JournalState::unreadable) {
    print_diagnostic(msg::kJournalUnreadable, {native(path)});
    return Recovery::unreadable;
  }
  std::vector<std::unique_ptr<platform::OutputDirectory>> held;
  std::optional<EntryFolders> folders = open_folders(found.journal, game, held);
  if (!folders) {
    print_diagnostic(msg::kChangeUnsettled, {native(path)});
    return Recovery::unsettled;
  }
  // Undone unless every new file had taken its name: the one state in which
  // nothing of the old set is needed any more.
  // A journal that names only the folders a run made was written before any
  // file of the change was in place.
  bool done = !found.journal.entries.empty() && every_new_file_in_place(found.journal, *folders);
  bool clean =
      done ? finish_change(found.journal, *folders) : undo_change(found.journal, *folders).empty();
  if (clean)
    remove_folders(done ? found.journal.emptied_folders : found.journal.made_folders, game);
  if (!clean || !remove_journal(game)) {
    print_diagnostic(msg::kChangeUnsettled, {native(path)});
    return Recovery::unsettled;
  }
  print_notice(done ? msg::kChangeFinished : msg::kChangeUndone, {native(path)});
  return done ? Recovery::finished : Recovery::undone;
}

// What a killed run was writing: never the only copy of anything.
int remove_new_files(const platform::OutputDirectory& dir, std::string_view shown, int depth) {
  std::optional<std::vector<std::string>> names = platform::names_in(dir);
  if (!names) return 0;
  int removed = 0;
  for (const std::string& name : *names) {
    if (name.starts_with(platform::kTempPrefix)) {
      if (platform::stamp_of(dir, name) && platform::remove_file(dir, name)) {
        print_notice(msg::kLeftoverRemoved, {{native(shown), native("\\"), native(name)}});
        ++removed;
      }
    } else if (depth > 0) {
      std::optional<platform::OutputDirectory> inside =
          platform::OutputDirectory::open_inside(dir, name);
      if (!inside) continue;
      std::string below = std::string(shown) + "\\" + name;
      removed += remove_new_files(*inside, below, depth - 1);
    }
  }
  if (removed > 0) platform::sync_directory(dir);
  return removed;
}

}  // namespace

Recovery settle_interrupted_change(std::string_view path) {
  std::optional<platform::OutputDirectory> game = platform::OutputDirectory::open(path);
  if (!game) return Recovery::no_folder;
  return settle(*game, path);
}

Recovery recover_folder(std::string_view path) {
  std::optional<platform::OutputDirectory> game = platform::OutputDirectory::open(path);
  if (!game) {
    print_diagnostic(msg::kNoDirectory, {native(path)});
    return Recovery::no_folder;
  }
  // A pack at work holds the folder: its journal and new files are not a
  // stopped change's, and must not be undone or removed under it.
  platform::FolderLock lock;
  if (lock.take(path) == platform::LockResult::busy) {
    print_diagnostic(msg::kFolderBusy, {native(path)});
    return Recovery::busy;
  }
  Recovery result = settle(*game, path);
  if (!settled(result)) return result;
  int removed = remove_new_files(*game, path, 1);
  if (result == Recovery::nothing && removed == 0) {
    print_notice(msg::kNothingToRecover, {native(path)});
  }
  return result;
}

}  // namespace bcd::game
