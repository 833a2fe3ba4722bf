// Reads of one file that mostly go forward through it, as hashing or
// packing the members of an archive in its order does. Small members lie
// back to back by the thousand: a read per member would cost a call to the
// system each, so a window of the file is read ahead once and serves every
// member inside it. Memory stays one window, whatever the file's size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/file.h"

namespace bcd::game {

class ForwardReader {
 public:
  explicit ForwardReader(platform::InputFile& file);

  // Up to `size` bytes at `offset`, at least one unless the file ends there
  // (then none), valid until the next call; nothing when a read fails.
  std::optional<std::span<const char>> view(std::int64_t offset, std::int64_t size);

  platform::InputFile& file() { return file_; }

 private:
  platform::InputFile& file_;
  std::unique_ptr<char[]> window_;
  std::int64_t start_ = 0;
  std::int64_t length_ = 0;
  bool filled_ = false;
};

}  // namespace bcd::game
