// The files of a game that a patch replaces, found as the game finds them
// (letter case as Windows ignores it), and what each holds now: the bytes
// the patch was made against, its result, or something else.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_contents.h"
#include "patch/patch_manifest.h"
#include "platform/file.h"

namespace bcd::patch {

struct TargetFile {
  // The folder it lies in; null while a folder of it is missing.
  std::unique_ptr<platform::OutputDirectory> dir;
  std::vector<std::string> folder;  // below the game folder, file system's names
  std::string folder_path;          // native, for messages and opening
  std::string name;                 // the file system's name in `dir`
  std::string shown;                // native, for messages
  // Folders of `folder` from this one on are missing: a file the patch adds
  // in a folder the game lacks, which the apply makes.
  std::optional<std::size_t> missing_from;

  std::optional<platform::InputFile> open() const;
  std::optional<platform::InputFile> open_named(const std::string& other_name) const;
  std::string shown_named(const std::string& other_name) const;
};

// Nothing, and the name reported, when a folder of it is missing (but for
// an archive the patch adds) or the name leads out of the game.
std::optional<TargetFile> list_target(const std::string& game, const ListChange& list);
std::optional<TargetFile> archive_target(const std::string& game, const ArchiveChange& archive);

// Where an apply of the patch `id` keeps the file `name` it replaces, beside
// it: hidden, and never a name a list scan takes for a list.
std::string undo_name(const std::string& name, const platform::Digest& id);

// Whether `archive` holds exactly the result of the change: its size and
// every piece.
bool holds_result(platform::InputFile& archive, const ArchiveChange& change);

// Whether each member the lists record lies in `archive` with its bytes.
bool holds_members(platform::InputFile& archive, const std::vector<MemberState>& members);

// Names every recorded member of `list` that `game_list` (what the game's
// list file holds now; none when it is missing) and its archive lack, hold
// at another size, or hold other bytes of. The count named.
std::size_t report_differences(const ListChange& list, const TargetFile& target,
                               const std::optional<game::ListContents>& game_list);

}  // namespace bcd::patch
