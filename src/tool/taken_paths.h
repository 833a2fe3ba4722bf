// The paths an extraction has written to, by 64-bit hashes of their keys,
// in one flat table: a look costs one cache line where a node-based map
// costs a chain of them, which shows on lists of many thousand members.
// Two of a game's paths never meet by chance at 64 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace bcd::tool {

class TakenPaths {
 public:
  // Takes `key` for the record `index`; when it was taken before, changes
  // nothing and gives the index that took it.
  std::optional<std::uint32_t> take(std::uint64_t key, std::uint32_t index);

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t index = 0;
    bool used = false;
  };
  void grow();

  std::vector<Slot> slots_ = std::vector<Slot>(1024);
  std::size_t used_ = 0;
};

}  // namespace bcd::tool
