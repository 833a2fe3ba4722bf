// What the lists of a game (a folder, or one list file) hold, read once for
// the commands that compare games and make or apply patches: each list
// file's own size and hash, the archive it names and its records. Only the
// list files are read here; members are hashed on demand (member_hash.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/list_files.h"
#include "platform/file.h"
#include "platform/sha256.h"

namespace bcd::game {

struct MemberEntry {
  std::string name;  // Shift_JIS, as inside "[...]"
  std::int64_t offset = 0;
  std::int64_t size = 0;
};

struct ListContents {
  ListFile file;
  std::int64_t size = 0;  // the list file's bytes
  platform::Digest digest{};
  std::string archive_name;  // Shift_JIS, as the list writes it
  std::vector<MemberEntry> members;
};

struct GameContents {
  std::vector<ListContents> lists;
  bool complete = true;  // false: a list could not be read whole (reported)
};

// Reads every list file of `path`, reporting what cannot be read (a list
// that will not open, is no list file, holds a record bcdunpack refuses, or
// ends inside a record).
GameContents read_game_contents(const std::string& path);

// The same for one list file.
std::optional<ListContents> read_list_contents(const ListFile& file);

// The archive the list names, beside it.
std::optional<platform::InputFile> open_list_archive(const ListContents& list);

// Each member's digest, read from `archive`; nothing for a member that lies
// past the archive's end (or a read that failed). Members that share their
// bytes are read once.
std::vector<std::optional<platform::Digest>> member_digests(
    platform::InputFile& archive, const std::vector<MemberEntry>& members);

// member_digests and the whole file's digest together, in one read through
// the archive: what an apply needs of each archive it keeps bytes of.
struct ArchiveDigests {
  std::vector<std::optional<platform::Digest>> members;
  // The bytes no member covers, in the file's order: with the members'
  // digests, they vouch for every byte. Nothing when a read failed.
  std::optional<platform::Digest> gaps;
  std::int64_t size = 0;  // the archive's bytes
};
ArchiveDigests archive_digests(platform::InputFile& archive,
                               const std::vector<MemberEntry>& members);

// Whether every member of `list` got its digest; names each one that lies
// past the archive's end.
bool digests_whole(const ListContents& list,
                   const std::vector<std::optional<platform::Digest>>& digests);

// Whether every member of `list` lies inside `archive`, by its size alone;
// names each one that lies past the end, as digests_whole does.
bool members_inside(const ListContents& list, platform::InputFile& archive);

}  // namespace bcd::game
