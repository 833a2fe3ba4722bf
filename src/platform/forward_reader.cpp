#include "platform/forward_reader.h"

#include <algorithm>

namespace bcd::platform {
namespace {

// Large enough that the call costs little beside copying its bytes.
constexpr std::int64_t kWindow = 1 << 20;
// A read that jumps back or far ahead reads no more than this much more
// than it asked for: most of a full window would go unused.
constexpr std::int64_t kJump = 64 * 1024;

}  // namespace

ForwardReader::ForwardReader(InputFile& file)
    : file_(file), window_(std::make_unique_for_overwrite<char[]>(kWindow)) {}

bool ForwardReader::fill(std::int64_t offset, std::int64_t want) {
  std::ptrdiff_t got = file_.read_at(offset, {window_.get(), static_cast<std::size_t>(want)});
  if (got < 0) {
    filled_ = false;
    return false;
  }
  start_ = offset;
  length_ = got;
  filled_ = got > 0;
  return true;
}

std::optional<std::span<const char>> ForwardReader::view(std::int64_t offset, std::int64_t size) {
  if (size <= 0) return std::span<const char>();
  if (!filled_ || offset < start_ || offset >= start_ + length_) {
    // Forward and near: the members that follow are wanted too.
    bool onward = filled_ && offset >= start_ && offset < start_ + length_ + kWindow;
    if (!fill(offset, onward ? kWindow : std::clamp(size, kJump, kWindow))) return std::nullopt;
    if (!filled_) return std::span<const char>();
  }
  std::int64_t at = offset - start_;
  std::int64_t count = std::min(size, length_ - at);
  return std::span<const char>(window_.get() + at, static_cast<std::size_t>(count));
}

std::optional<std::span<const char>> ForwardReader::whole(std::int64_t offset, std::int64_t size) {
  if (size <= 0) return std::span<const char>();
  std::optional<std::span<const char>> got = view(offset, size);
  if (!got || static_cast<std::int64_t>(got->size()) == size) return got;
  if (size <= kWindow) {
    // The window ends inside the range: it starts again where the range
    // does, and the members after it come from there.
    if (!fill(offset, kWindow) || length_ < size) return std::nullopt;
    return std::span<const char>(window_.get(), static_cast<std::size_t>(size));
  }
  large_.resize(static_cast<std::size_t>(size));
  if (file_.read_at(offset, {large_.data(), large_.size()}) != static_cast<std::ptrdiff_t>(size)) {
    return std::nullopt;
  }
  return std::span<const char>(large_);
}

}  // namespace bcd::platform
