// The paths an extraction has written to, in one flat table: a look costs
// one cache line (two when the hashes agree) where a node-based map costs a
// chain of them, which shows on lists of many thousand members. A hash only narrows the search: two
// paths are one only when their keys are equal byte for byte, since even a
// 64-bit hash may meet twice, and a 32-bit one does within one game.
//
// Most lists name their members in order, and then each key comes after
// every key before it: it is new without a look, and goes into the table
// only when a key out of order asks for one. A slot is at a random place
// in a table of a megabyte and more, and the system calls of writing each
// member leave it out of the cache and its page out of the TLB: that look
// cost more than all the rest of a member's key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/kept_store.h"

namespace bcd::tool {

// 64 bits on every platform, whatever the width of std::size_t.
std::uint64_t path_hash(std::string_view key);

class TakenPaths {
 public:
  using Hash = std::uint64_t (*)(std::string_view);

  // `hash` is for tests that force two keys to meet.
  explicit TakenPaths(Hash hash = path_hash) : hash_(hash) {}

  // Takes `key` for the record `index`; when it was taken before, changes
  // nothing and gives the index that took it.
  std::optional<std::uint32_t> take(std::string_view key, std::uint32_t index);

 private:
  // A path taken: its key, kept in keys_, and the record that took it.
  struct Entry {
    const char* key;
    // A key is an archive's folder and a member's name, each from one line
    // of a list (64 KiB at most), in their native forms: far below 4 GiB.
    std::uint32_t length;
    std::uint32_t index;
  };
  // Eight bytes a slot: a game of 50,000 members needs a table of 131,072,
  // and each megabyte the table grows by is 256 pages the system must
  // clear. The low half of the key's hash narrows the search and places
  // the slot again when the table grows; `entry` is the entry's place in
  // entries_ plus one, 0 for an empty slot. Entries are counted in 32 bits,
  // as the records that take them are.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t entry = 0;
  };
  std::string_view key_of(const Entry& entry) const { return {entry.key, entry.length}; }
  void place(std::size_t entry);
  void grow();

  Hash hash_;
  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  KeptItems<Entry> entries_;
  KeptTexts keys_;  // every key taken, end to end: not one string per path
  // The entries before this one have their slots; those after it came in
  // order and have none yet.
  std::size_t placed_ = 0;
  std::string_view greatest_;  // the greatest key taken, when there is one
};

}  // namespace bcd::tool
