// What an apply kept of the game: the size and SHA-256 of each file it
// replaced (of an archive, of the bytes between its members), written into the game beside the kept
// files, so that an undo puts back only bytes that are still exactly those (padding between members
// included, which no list records).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/sha256.h"

namespace bcd::patch {

struct KeptFile {
  std::int64_t size = 0;
  std::string sha256;  // 64 lowercase hexadecimal digits
  // The SHA-256 is of the bytes no member the manifest records covers (an
  // archive the apply read member by member); the members' own are the
  // manifest's. Else it is the whole file's (lists, and older records).
  bool gaps = false;
};

// The record's hidden name for the patch `id`, in the game folder.
std::string kept_record_name(const platform::Digest& id);

// A folder the apply made (the file system's names below the game folder),
// which the undo removes again once it is empty.
using MadeFolder = std::vector<std::string>;

// Written and on the disk, or false. The made folders follow the files.
bool write_kept_record(const platform::OutputDirectory& game, const std::string& name,
                       const std::vector<KeptFile>& kept, const std::vector<MadeFolder>& made = {});

// Nothing when it is missing, unreadable or not a record of `count` files;
// the folders it names go to `made`.
std::optional<std::vector<KeptFile>> read_kept_record(const std::string& game,
                                                      const std::string& name, std::size_t count,
                                                      std::vector<MadeFolder>* made = nullptr);

// The folders a record names, parents first; none when there is no record.
std::vector<MadeFolder> made_folders_of(const std::string& game, const std::string& name);

}  // namespace bcd::patch
