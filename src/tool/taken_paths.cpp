#include "tool/taken_paths.h"

#include <cstring>

namespace bcd::tool {

namespace {

std::uint64_t mixed(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
  return hash ^ (hash >> 32);
}

}  // namespace

// Eight bytes a step, each mixed in by a multiply and a shift, so that the
// low bits the table masks depend on every byte of the key; a key's length
// goes in first, so that trailing zero bytes count. Its values may differ
// between platforms: none is kept.
std::uint64_t path_hash(std::string_view key) {
  std::uint64_t hash = 0x9e3779b97f4a7c15ULL ^ key.size();
  std::size_t pos = 0;
  for (; key.size() - pos >= 8; pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, key.data() + pos, 8);
    hash = mixed(hash, word);
  }
  std::uint64_t tail = 0;
  if (pos < key.size()) std::memcpy(&tail, key.data() + pos, key.size() - pos);
  hash = mixed(hash, tail);
  return mixed(hash, hash >> 29);
}

std::optional<std::uint32_t> TakenPaths::take(std::string_view key, std::uint32_t index) {
  if (entries_.size() == 0 || key > greatest_) {
    greatest_ = keys_.keep(key);
    entries_.push_back({greatest_.data(), static_cast<std::uint32_t>(key.size()), index});
    return std::nullopt;
  }
  while (placed_ < entries_.size()) place(placed_++);
  if (2 * (entries_.size() + 1) > slots_.size()) grow();
  auto hash = static_cast<std::uint32_t>(hash_(key));
  std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.entry == 0) {
      entries_.push_back({keys_.keep(key).data(), static_cast<std::uint32_t>(key.size()), index});
      slot = {hash, static_cast<std::uint32_t>(entries_.size())};
      ++placed_;
      return std::nullopt;
    }
    if (slot.hash != hash) continue;
    const Entry& entry = entries_[slot.entry - 1];
    if (key_of(entry) == key) return entry.index;
  }
}

// A slot for an entry taken in order, which no other entry's key equals.
void TakenPaths::place(std::size_t entry) {
  if (2 * (entry + 1) > slots_.size()) grow();
  auto hash = static_cast<std::uint32_t>(hash_(key_of(entries_[entry])));
  std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].entry != 0) i = (i + 1) & mask;
  slots_[i] = {hash, static_cast<std::uint32_t>(entry + 1)};
}

// Twice the slots, every slot placed again by its kept hash: the table stays
// at most half full, and no key is hashed or copied twice.
void TakenPaths::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.entry == 0) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace bcd::tool
