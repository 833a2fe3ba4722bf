#include "game/forward_reader.h"

#include <algorithm>

namespace bcd::game {
namespace {

// Large enough that the call costs little beside copying its bytes.
constexpr std::int64_t kWindow = 1 << 20;
// A read that jumps back or far ahead reads no more than this much more
// than it asked for: most of a full window would go unused.
constexpr std::int64_t kJump = 64 * 1024;

}  // namespace

ForwardReader::ForwardReader(platform::InputFile& file)
    : file_(file), window_(std::make_unique_for_overwrite<char[]>(kWindow)) {}

std::optional<std::span<const char>> ForwardReader::view(std::int64_t offset, std::int64_t size) {
  if (size <= 0) return std::span<const char>();
  if (!filled_ || offset < start_ || offset >= start_ + length_) {
    // Forward and near: the members that follow are wanted too.
    bool onward = filled_ && offset >= start_ && offset < start_ + length_ + kWindow;
    std::int64_t want = onward ? kWindow : std::clamp(size, kJump, kWindow);
    std::ptrdiff_t got = file_.read_at(offset, {window_.get(), static_cast<std::size_t>(want)});
    if (got < 0) {
      filled_ = false;
      return std::nullopt;
    }
    start_ = offset;
    length_ = got;
    filled_ = got > 0;
    if (got == 0) return std::span<const char>();
  }
  std::int64_t at = offset - start_;
  std::int64_t count = std::min(size, length_ - at);
  return std::span<const char>(window_.get() + at, static_cast<std::size_t>(count));
}

}  // namespace bcd::game
