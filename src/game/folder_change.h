// Puts finished replacements in place in a game folder as one change that
// survives a kill or a power cut at any step. A journal naming every file
// is written and flushed first; then each old file gets a second name (its
// NAME.orig backup, or a hidden one) and the new file takes its name in one
// rename, so no name is ever missing; the journal goes after the last step.
// Whatever stops the change on the way, the next run that finds the journal
// finishes or undoes all of it (recovery.h). A failure on the way undoes it
// at once.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"

namespace bcd::game {

struct Replacement {
  platform::OutputFile* file = nullptr;  // finished (OutputFile::finish); null for a removal
  // Keep the old file as NAME.orig (or `backup_name`), unless a file of
  // that name exists.
  bool keep_backup = false;
  // The file's folder below the game folder, by the file system's names;
  // empty when it is the game folder itself.
  std::vector<std::string> folder;
  std::string backup_name;  // empty: NAME.orig
  // Without a file: the file `removes` of `dir` goes with the change (the
  // undo of a change that added it).
  const platform::OutputDirectory* dir = nullptr;
  std::string removes = {};
};

struct ReplaceOutcome {
  bool placed = false;
  std::size_t failed = 0;  // unless placed: the replacement whose step failed
  // Placed: the name each old file is kept under beside its own (NAME.orig,
  // or a hidden name where that cannot be); empty for none.
  std::vector<std::string> backups;
  // Unless placed: old files that could not be moved back, and the name
  // beside their own they are under now. The journal then stays, so that
  // `bcdtool recover` puts them back once what held their names lets go.
  struct Stranded {
    std::size_t index;
    std::string name;
  };
  std::vector<Stranded> stranded;
};

// Folders a change needs that the game lacks (a patch's new archive in a
// folder of its own), made before the change's files are written into them.
// Each is named in the game's journal before it is made, so that a kill at
// any moment leaves what recover undoes. Until replace_together takes them
// over, going out of scope removes them (when empty) and that journal again.
class NewFolders {
 public:
  explicit NewFolders(const platform::OutputDirectory& game) : game_(&game) {}
  ~NewFolders();
  NewFolders(const NewFolders&) = delete;
  NewFolders& operator=(const NewFolders&) = delete;

  // The folder `path` (the file system's names below the game folder), the
  // parts of it that are missing made, each recorded first; nothing when one
  // cannot be made or opened (never through a link).
  std::optional<platform::OutputDirectory> make(const std::vector<std::string>& path);

  const std::vector<std::vector<std::string>>& made() const { return made_; }
  // The journal replace_together wrote names them now.
  void handed_over() { made_.clear(); }

 private:
  const platform::OutputDirectory* game_;
  std::vector<std::vector<std::string>> made_;
};

// The files are put in place in the order given; their temporary files are
// gone afterwards, whatever the outcome. `game` holds the journal. With
// `folders`, the change includes the folders made for it: its journal takes
// the place of theirs, and a change undone removes them again. The folders
// `emptied` (parents first) go once the change is done, when empty.
ReplaceOutcome replace_together(std::span<const Replacement> replacements,
                                const platform::OutputDirectory& game,
                                NewFolders* folders = nullptr,
                                const std::vector<std::vector<std::string>>& emptied = {});

}  // namespace bcd::game
