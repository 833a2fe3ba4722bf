#include "game/member_hash.h"

#include <algorithm>

namespace bcd::game {
namespace {

// Large enough that a read costs little beside the hash of its bytes.
constexpr std::size_t kBlock = 1 << 20;

}  // namespace

RangeHasher::RangeHasher() : buffer_(kBlock) {}

std::optional<platform::Digest> RangeHasher::hash(platform::InputFile& file, std::int64_t offset,
                                                  std::int64_t size) {
  std::int64_t done = 0;
  while (done < size) {
    std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(size - done, kBlock));
    std::ptrdiff_t got = file.read_at(offset + done, {buffer_.data(), want});
    if (got <= 0) {
      sha_.finish();  // the next call starts afresh
      return std::nullopt;
    }
    sha_.update({buffer_.data(), static_cast<std::size_t>(got)});
    done += got;
  }
  return sha_.finish();
}

std::optional<RangeHasher::Whole> RangeHasher::hash_rest(platform::InputFile& file) {
  Whole whole;
  for (;;) {
    std::ptrdiff_t got = file.read(buffer_);
    if (got < 0) {
      sha_.finish();
      return std::nullopt;
    }
    if (got == 0) break;
    sha_.update({buffer_.data(), static_cast<std::size_t>(got)});
    whole.size += got;
  }
  whole.digest = sha_.finish();
  return whole;
}

}  // namespace bcd::game
