#include "game/member_hash.h"

#include <algorithm>

namespace bcd::game {
namespace {

// Large enough that a read costs little beside the hash of its bytes.
constexpr std::size_t kBlock = 1 << 20;

}  // namespace

// The buffer is only for the reads of its own: hashing through a window
// needs none.
RangeHasher::RangeHasher() = default;

std::optional<platform::Digest> RangeHasher::hash(platform::InputFile& file, std::int64_t offset,
                                                  std::int64_t size) {
  if (buffer_.empty()) buffer_.resize(kBlock);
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

std::optional<platform::Digest> RangeHasher::hash(platform::ForwardReader& reader,
                                                  std::int64_t offset, std::int64_t size) {
  std::int64_t done = 0;
  while (done < size) {
    std::optional<std::span<const char>> bytes = reader.view(offset + done, size - done);
    if (!bytes || bytes->empty()) {
      sha_.finish();  // the next call starts afresh
      return std::nullopt;
    }
    sha_.update(*bytes);
    done += static_cast<std::int64_t>(bytes->size());
  }
  return sha_.finish();
}

std::optional<RangeHasher::Whole> RangeHasher::hash_rest(platform::InputFile& file) {
  if (buffer_.empty()) buffer_.resize(kBlock);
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
