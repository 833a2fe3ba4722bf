// Storage for what an extraction keeps of every member until its end: it
// grows by blocks and never moves what it holds. A vector or a string that
// doubles copies all it holds into memory the system must clear first, and
// for a game of 50,000 members that was thousands of page faults more than
// the members themselves cost; here each byte kept is written once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace bcd::tool {

// Items by their index, in blocks of 4,096.
template <typename T>
class KeptItems {
 public:
  std::size_t size() const { return size_; }
  const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
  void push_back(const T& item) {
    if (size_ == blocks_.size() * kBlock) {
      blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
    }
    blocks_[size_ / kBlock][size_ % kBlock] = item;
    ++size_;
  }

 private:
  static constexpr std::size_t kBlock = 4096;
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

// Copies of texts, end to end in blocks of 64 KiB (a longer text gets a
// block of its own size).
class KeptTexts {
 public:
  // The copy of `text`, which stays where it is until this store ends.
  std::string_view keep(std::string_view text) {
    if (text.size() > left_) {
      std::size_t size = std::max(kBlock, text.size());
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
      free_ = blocks_.back().get();
      left_ = size;
    }
    if (!text.empty()) std::memcpy(free_, text.data(), text.size());
    std::string_view kept(free_, text.size());
    free_ += text.size();
    left_ -= text.size();
    return kept;
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace bcd::tool
