// The SHA-256 of bytes of an archive or of a whole file, read in large
// blocks so that memory stays bounded whatever the size.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/file.h"
#include "platform/forward_reader.h"
#include "platform/sha256.h"

namespace bcd::game {

class RangeHasher {
 public:
  RangeHasher();

  // The digest of `size` bytes at `offset`; nothing when the file ends
  // first or a read fails.
  std::optional<platform::Digest> hash(platform::InputFile& file, std::int64_t offset,
                                       std::int64_t size);
  // The same through a window read ahead: the members of an archive in its
  // order, without a read each.
  std::optional<platform::Digest> hash(platform::ForwardReader& reader, std::int64_t offset,
                                       std::int64_t size);

  struct Whole {
    std::int64_t size = 0;
    platform::Digest digest{};
  };
  // The digest and size of the whole file from its current position.
  std::optional<Whole> hash_rest(platform::InputFile& file);

 private:
  platform::Sha256 sha_;
  std::vector<char> buffer_;
};

}  // namespace bcd::game
