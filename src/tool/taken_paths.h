// The paths an extraction has written to, in one flat table: a look costs
// one cache line (two when the hashes agree) where a node-based map costs a
// chain of them, which shows on lists of many thousand members. A hash only narrows the search: two
// paths are one only when their keys are equal byte for byte, since even a
// 64-bit hash may meet twice, and a 32-bit one does within one game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // A path taken: where its key lies in bytes_ and the record that took it.
  struct Entry {
    std::size_t offset = 0;
    // A key is an archive's folder and a member's name, each from one line
    // of a list (64 KiB at most), in their native forms: far below 4 GiB.
    std::uint32_t length = 0;
    std::uint32_t index = 0;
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
  std::string_view key_of(const Entry& entry) const {
    return {bytes_.data() + entry.offset, entry.length};
  }
  void grow();

  Hash hash_;
  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  std::vector<Entry> entries_;
  std::string bytes_;  // every key taken, end to end: one string, not one per path
};

}  // namespace bcd::tool
