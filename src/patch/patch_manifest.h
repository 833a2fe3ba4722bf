// What a patch says, as its manifest holds it (docs/patch-format.md): the
// lists it replaces, what each was made against, the archives it rebuilds
// piece by piece, and where its compressed data lies in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sha256.h"

namespace bcd::patch {

// Bytes carried by the patch: one zlib stream in the file's data area.
struct Blob {
  std::int64_t offset = 0;  // from the start of the file
  std::int64_t stored = 0;  // compressed length
  std::int64_t size = 0;    // length once inflated
  platform::Digest sha256{};
};

// A run of the new archive: bytes copied from the original archive, or a
// blob of the patch.
struct ArchivePiece {
  bool from_patch = false;
  std::int64_t source = 0;  // the original archive's offset, or the blob's index
  std::int64_t size = 0;
  platform::Digest sha256{};
};

struct ArchiveChange {
  std::string name;    // Shift_JIS, as the lists write it (relative to the game folder)
  bool added = false;  // a new archive: the game has none of its name, every piece a blob
  std::int64_t old_size = 0;
  std::int64_t new_size = 0;
  std::vector<ArchivePiece> pieces;  // in order, covering the new archive whole
};

struct MemberState {
  std::string name;  // Shift_JIS
  std::int64_t offset = 0;
  std::int64_t size = 0;
  platform::Digest sha256{};
};

enum class ChangeKind { changed, added, removed };

struct MemberChange {
  ChangeKind kind = ChangeKind::changed;
  std::string name;  // Shift_JIS
  std::int64_t old_size = 0;
  std::int64_t new_size = 0;
};

struct ListChange {
  std::string name;                    // the list file's name in the game folder (native bytes)
  std::string archive_name;            // Shift_JIS, as the original list writes it
  std::optional<std::size_t> archive;  // the rebuilt archive, when its bytes change
  bool added = false;  // a new list: the game has none of its name, nor members to check
  std::int64_t old_size = 0;
  platform::Digest old_sha256{};
  std::int64_t new_size = 0;
  platform::Digest new_sha256{};
  std::size_t blob = 0;              // the new list's bytes
  std::vector<MemberState> members;  // the original list's, in its order
  std::vector<MemberChange> changes;
};

struct Manifest {
  std::vector<ListChange> lists;
  std::vector<ArchiveChange> archives;
  std::vector<Blob> blobs;
};

std::string encode_manifest(const Manifest& manifest);

// Nothing when the text is no manifest of this version, or one whose
// indexes and numbers do not hold together (a blob outside `data_end`, a
// piece naming a blob that is not there, pieces that do not add up).
std::optional<Manifest> decode_manifest(std::string_view text, std::int64_t data_end);

}  // namespace bcd::patch
