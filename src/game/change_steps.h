// Finishing or undoing a change that its journal describes, by what stands
// on the disk now: every step looks at the files first, so the same call
// after a kill half-way through it picks up where that one stopped.
#pragma once

#include <cstddef>
#include <vector>

#include "game/change_journal.h"
#include "platform/file.h"

namespace bcd::game {

// The folder of each entry, in the journal's order; null for a folder the
// change made that an undo has removed already.
using EntryFolders = std::vector<const platform::OutputDirectory*>;

// Whether every new file has taken its name: the change is then done but for
// removing what it kept aside.
bool every_new_file_in_place(const ChangeJournal& journal, const EntryFolders& folders);

// Removes the old files kept under hidden names (NAME.orig backups stay) and
// any new file not in place. False when something stays.
bool finish_change(const ChangeJournal& journal, const EntryFolders& folders);

// Puts every old file back under its name and removes every new one. The
// entries whose old file is not back under its name (a name is held, the
// file is gone) are listed; where an old file is kept aside, its new
// partner goes all the same, so that no reader takes it for the partner of
// the other old files.
std::vector<std::size_t> undo_change(const ChangeJournal& journal, const EntryFolders& folders);

// Removes the folders of `list` (a journal's made or emptied folders, parents
// first) deepest first, each once nothing is left in it but new files a
// killed run was writing (".bcdnew-", never the only copy of anything); a
// folder someone put a file in since stays.
void remove_folders(const std::vector<std::vector<std::string>>& list,
                    const platform::OutputDirectory& game);

// Whether the entry's folder is one of `list` (or lies inside one): once
// the folder is removed, its entries have nothing left to do.
bool in_folders(const std::vector<std::vector<std::string>>& list, const JournalEntry& entry);

}  // namespace bcd::game
