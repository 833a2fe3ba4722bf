/*
 * Compares two ranges block by block with read_at, stopping at the first block that differs or
 * reads short.
 */
#include "pack/content_compare.h"

#include <algorithm>
#include <vector>

namespace bcd {

bool same_bytes(platform::InputFile& a, std::int64_t a_offset, platform::InputFile& b,
                std::int64_t b_offset, std::int64_t size) {
  constexpr std::int64_t kBlock = 64 * 1024;
  // The two buffers are allocated on every call; a size of 0 returns true without reading
  // anything.
  std::vector<char> a_block(kBlock), b_block(kBlock);
  for (std::int64_t done = 0; done < size;) {
    std::size_t n = static_cast<std::size_t>(std::min(kBlock, size - done));
    if (a.read_at(a_offset + done, {a_block.data(), n}) != static_cast<std::ptrdiff_t>(n) ||
        b.read_at(b_offset + done, {b_block.data(), n}) != static_cast<std::ptrdiff_t>(n) ||
        !std::equal(a_block.begin(), a_block.begin() + static_cast<std::ptrdiff_t>(n),
                    b_block.begin())) {
      return false;
    }
    done += static_cast<std::int64_t>(n);
  }
  return true;
}

}  // namespace bcd
