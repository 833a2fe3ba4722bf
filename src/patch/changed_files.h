// MODIFIED given as a folder of changed files, laid out as `bcdtool
// extract` writes them (TITLE/member path): each archive folder is packed
// against its original list, as `bcdtool pack -l LIST --add` packs it, into
// a hidden folder that a patch is then made against. A member with no file
// there keeps its bytes, a file with no member becomes a new one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game_contents.h"
#include "game/list_files.h"
#include "platform/folder_lock.h"

namespace bcd::patch {

// Whether MODIFIED is a folder of changed files: a folder holding no list
// file (a game holds its list files).
bool is_changed_files(const std::string& modified);

// The packed lists and archives, in a hidden folder that goes with it. The
// folder is held (platform/folder_lock.h) while it is in use, so that one a
// killed run left behind is told from one in use and cleared by the next
// run that stages beside it.
class StagedGame {
 public:
  StagedGame(std::string root, platform::FolderLock lock)
      : root_(std::move(root)), folder_(game::joined_path(root_, "game")), lock_(std::move(lock)) {}
  StagedGame(StagedGame&& other) noexcept
      : root_(std::move(other.root_)),
        folder_(std::move(other.folder_)),
        lock_(std::move(other.lock_)) {
    other.root_.clear();
  }
  StagedGame(const StagedGame&) = delete;
  StagedGame& operator=(const StagedGame&) = delete;
  StagedGame& operator=(StagedGame&&) = delete;
  ~StagedGame();

  // Where the packs write: a folder of its own inside the held one, which
  // each pack holds in turn.
  const std::string& folder() const { return folder_; }

 private:
  std::string root_;  // native; empty once moved from
  std::string folder_;
  platform::FolderLock lock_;
};

// Packs each archive folder of `modified` against its list of `original`
// into a new hidden folder in `beside`. Nothing, after saying why, when a
// folder or file of `modified` belongs to no list (or to several), it
// holds nothing, or a pack is refused.
std::optional<StagedGame> stage_changed_files(const game::GameContents& original,
                                              const std::string& original_path,
                                              const std::string& modified, bool text,
                                              const std::string& beside);

}  // namespace bcd::patch
