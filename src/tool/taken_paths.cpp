#include "tool/taken_paths.h"

namespace bcd::tool {

// FNV-1a over the bytes, then a multiply-xorshift finish so that the low
// bits the table masks depend on every byte of the key.
std::uint64_t path_hash(std::string_view key) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : key) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  hash ^= hash >> 32;
  hash *= 0xd6e8feb86659fd93ULL;
  hash ^= hash >> 32;
  return hash;
}

std::optional<std::uint32_t> TakenPaths::take(std::string_view key, std::uint32_t index) {
  if (2 * (used_ + 1) > slots_.size()) grow();
  std::uint64_t hash = hash_(key);
  std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (!slot.used) {
      slot = {hash, keys_.size(), static_cast<std::uint32_t>(key.size()), index, true};
      keys_ += key;
      ++used_;
      return std::nullopt;
    }
    if (slot.hash == hash && key_of(slot) == key) return slot.index;
  }
}

// Twice the slots, every slot placed again by its kept hash: the table stays
// at most half full, and no key is hashed or copied twice.
void TakenPaths::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.used) continue;
    std::size_t i = static_cast<std::size_t>(slot.hash) & mask;
    while (slots_[i].used) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace bcd::tool
