// The journal of a change to a game folder: written and flushed before the
// first file of the change is touched, removed after the last step. Whoever
// finds one finishes or undoes the change (recovery.h). It names, for every
// file of the change, where its old file is kept and what the new one is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/file_moves.h"

namespace bcd::game {

// Hidden, one per folder: the folder the change is made from (DIR of a pack).
inline constexpr std::string_view kJournalName = ".bcdjournal";

// Where a patch's apply keeps the old file `name` for its undo: hidden,
// beside it, named by the patch (`tag`: 12 hexadecimal digits), and never a
// name a scan takes for a list.
std::string patch_backup_name(std::string_view name, std::string_view tag);

// A folder path below a game folder (plain names, the file system's form)
// as one word of lowercase hexadecimal, and back: nothing for a word that is
// not one, or a path with a way up, across or out in it.
std::string folder_word(const std::vector<std::string>& folder);
std::optional<std::vector<std::string>> folder_of_word(std::string_view word);

struct JournalEntry {
  // The file's folder: components below the journal's folder, the file
  // system's names; empty for the journal's folder itself.
  std::vector<std::string> folder;
  std::string name;   // the file the change replaces or makes
  std::string aside;  // the old file's second name while the new one takes its name
  std::string temp;   // the new file until it takes its name
  std::optional<platform::FileStamp> old_file;  // none: nothing stood at `name`
  platform::FileStamp new_file;
  // `aside` is NAME.orig or a patch's backup, which stays once the change is done.
  bool backup = false;
  // The change removes the file: no new file takes its name (`temp` empty,
  // `new_file` unused); done, its old file goes from `aside` too.
  bool removal = false;
};

struct ChangeJournal {
  std::uint64_t folder = 0;  // the index of the journal's folder: a copied journal is not its
  std::vector<JournalEntry> entries;
  // Folders the change made, each a path of plain names below the journal's
  // folder, parents first. Each is named here before it is made, so that an
  // undo removes it again (once nothing but our new files is in it); done,
  // the change keeps it.
  std::vector<std::vector<std::string>> made_folders;
  // Folders the change empties (an undo of the change that made them): done,
  // each goes once it is empty; undone, they stay.
  std::vector<std::vector<std::string>> emptied_folders;
};

std::string encode_journal(const ChangeJournal& journal);

// Nothing when the text is torn, of another version, or names anything but
// plain names below its folder (a journal from a download may name "../x").
std::optional<ChangeJournal> decode_journal(std::string_view text);

enum class JournalState { none, present, unreadable };

struct FoundJournal {
  JournalState state = JournalState::none;
  ChangeJournal journal;
};

// The journal in `folder`, checked to be whole and this folder's own.
FoundJournal read_journal(const platform::OutputDirectory& folder);

// Whether a journal stands in the folder at `path` (native), read or not.
bool journal_present(std::string_view path);

// Written to a temporary name, flushed, renamed into place (never over
// another journal) and the folder flushed: there is no moment at which a
// half-written journal stands under its name.
// With `over_own`, it takes the place of the journal this run wrote before
// (one that names only the folders it made so far).
bool write_journal(const platform::OutputDirectory& folder, const ChangeJournal& journal,
                   bool over_own = false);

// The change is settled: the journal goes, and the folder is flushed.
bool remove_journal(const platform::OutputDirectory& folder);

}  // namespace bcd::game
