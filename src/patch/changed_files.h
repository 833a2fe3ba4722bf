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

namespace bcd::patch {

// Whether MODIFIED is a folder of changed files: a folder holding no list
// file (a game holds its list files).
bool is_changed_files(const std::string& modified);

// The packed lists and archives, in a hidden folder that goes with it.
class StagedGame {
 public:
  explicit StagedGame(std::string folder) : folder_(std::move(folder)) {}
  StagedGame(StagedGame&& other) noexcept : folder_(std::move(other.folder_)) {
    other.folder_.clear();
  }
  StagedGame(const StagedGame&) = delete;
  StagedGame& operator=(const StagedGame&) = delete;
  StagedGame& operator=(StagedGame&&) = delete;
  ~StagedGame();

  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;  // native; empty once moved from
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
