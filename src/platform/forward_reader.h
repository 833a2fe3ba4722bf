// Reads of one file that mostly go forward through it, as hashing or
// packing the members of an archive in its order does. Small members lie
// back to back by the thousand: a read per member would cost a call to the
// system each, so a window of the file is read ahead once and serves every
// member inside it. Memory stays one window, whatever the file's size, but
// for a range asked for whole that is larger than the window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/file.h"

namespace bcd::platform {

class ForwardReader {
 public:
  explicit ForwardReader(InputFile& file);

  // Up to `size` bytes at `offset`, at least one unless the file ends there
  // (then none), valid until the next call; nothing when a read fails.
  std::optional<std::span<const char>> view(std::int64_t offset, std::int64_t size);

  // Exactly `size` bytes at `offset` in one piece, valid until the next
  // call: for a member that is looked at whole, such as a text. Nothing when
  // the file ends first or a read fails. A range that the window cannot hold
  // is read on its own, into room kept for the next such range.
  std::optional<std::span<const char>> whole(std::int64_t offset, std::int64_t size);

  InputFile& file() { return file_; }

 private:
  // Reads up to `want` bytes at `offset` into the window; false when the
  // read fails.
  bool fill(std::int64_t offset, std::int64_t want);

  InputFile& file_;
  std::unique_ptr<char[]> window_;
  std::int64_t start_ = 0;
  std::int64_t length_ = 0;
  bool filled_ = false;
  std::vector<char> large_;  // a range larger than the window, read whole
};

}  // namespace bcd::platform
