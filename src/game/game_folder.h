// A game folder as every program sees it: its list files, the archive each
// names and which lists share one. A game's lists are read, protected,
// replaced and checked together, so the answers come from here, once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace bcd::game {

// One list file of the folder, as far as its head tells.
struct GameList {
  std::string name;                    // native, in the folder
  std::optional<platform::FileId> id;  // none when it cannot be opened
  // Shift_JIS, as the list writes it; empty when the head cannot be read.
  std::string archive_name;
  // None when the archive is missing or its name leads out of the folder.
  std::optional<platform::FileId> archive_id;
};

class GameFolder {
 public:
  // Reads the head of every list file of `dir` (native) that a scan finds,
  // in the order it finds them. Files that cannot be opened or read are
  // kept with what could be learnt: their own reading reports them.
  static GameFolder read(std::string_view dir);

  const std::string& dir() const { return dir_; }
  const std::vector<GameList>& lists() const { return lists_; }

  // The lists whose archive is `archive`, by identity, in scan order.
  std::vector<const GameList*> lists_of_archive(const platform::FileId& archive) const;

  // Every list file of the folder and every archive they name: what a run
  // over any of them must never write over.
  std::vector<platform::FileId> inputs() const;

 private:
  std::string dir_;
  std::vector<GameList> lists_;
};

// What a list file read on its own holds: its identity and its archive's.
// Files that cannot be opened or read add nothing.
std::vector<platform::FileId> list_and_archive_ids(std::string_view dir, std::string_view name);

}  // namespace bcd::game
