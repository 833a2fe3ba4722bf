#include "tool/taken_paths.h"

namespace bcd::tool {

std::optional<std::uint32_t> TakenPaths::take(std::uint64_t key, std::uint32_t index) {
  if (2 * (used_ + 1) > slots_.size()) grow();
  std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (!slot.used) {
      slot = {key, index, true};
      ++used_;
      return std::nullopt;
    }
    if (slot.key == key) return slot.index;
  }
}

// Twice the slots, every key placed again: the table stays at most half full.
void TakenPaths::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.used) take(slot.key, slot.index);
  }
}

}  // namespace bcd::tool
