/*
 * Appends members to the output through a 1 MiB buffer, while members of 256 KiB or more go
 * through platform::copy_range after a flush, so the output keeps member order. Each append
 * reports an outcome, and size_changed marks a source that did not hold exactly the expected
 * bytes. Nothing reaches the output until flush is called, so the caller must flush after the last
 * append.
 */
#include "pack/archive_writer.h"

#include <algorithm>

namespace bcd {
namespace {

constexpr std::size_t kBufferSize = 1024 * 1024;
// The threshold keeps a small member plus its extra probe byte well within the buffer, which
// make_room relies on.
constexpr std::int64_t kLargeMember = 256 * 1024;

}  // namespace

ArchiveWriter::ArchiveWriter(platform::OutputFile& out) : out_(out), buffer_(kBufferSize) {}

bool ArchiveWriter::flush() {
  bool written = out_.write({buffer_.data(), used_});
  // used_ is reset even when the write fails; the caller learns of the failure only from the false
  // result.
  used_ = 0;
  return written;
}

bool ArchiveWriter::make_room(std::int64_t size) {
  // A flush empties the buffer completely, and callers only ask for sizes that fit in it, so room
  // is always there after a flush.
  return static_cast<std::int64_t>(buffer_.size() - used_) >= size || flush();
}

// One read asks for a byte more than the file should hold: a read that comes
// back short at the expected size has met the end, so a file that grew or
// shrank since it was listed shows without a further call.
CopyOutcome ArchiveWriter::buffer_whole_file(platform::InputFile& file, std::int64_t size) {
  // With a 10-byte file, want is 11. Reading 10 bytes and then stopping means the size was exact.
  // Reading 11 means the file grew, and reading only 8 before end of file means it shrank.
  std::size_t want = static_cast<std::size_t>(size) + 1;
  std::size_t got = 0;
  while (got < want) {
    std::ptrdiff_t n = file.read({buffer_.data() + used_ + got, want - got});
    if (n < 0) return CopyOutcome::read_failed;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
    if (got == want - 1) break;  // short at the expected size: the end
  }
  if (got != want - 1) return CopyOutcome::size_changed;
  // Only an exact match commits the bytes; otherwise the partial read stays past used_ and is
  // overwritten by the next append.
  used_ += got;
  return CopyOutcome::ok;
}

CopyOutcome ArchiveWriter::copy_large(platform::InputFile& file, std::int64_t offset,
                                      std::int64_t size, bool whole_file) {
  if (!flush()) return CopyOutcome::write_failed;
  platform::CopyResult copy = platform::copy_range(file, offset, size, out_);
  if (copy.failed) return CopyOutcome::write_failed;
  if (copy.copied != size) return CopyOutcome::size_changed;
  char after = 0;
  // For a whole file, a one-byte read at the expected end must find nothing; finding a byte means
  // the file has grown.
  if (whole_file && file.read_at(offset + size, {&after, 1}) != 0) return CopyOutcome::size_changed;
  return CopyOutcome::ok;
}

CopyOutcome ArchiveWriter::append_file(platform::InputFile& file, std::int64_t size) {
  if (size >= kLargeMember) return copy_large(file, 0, size, true);
  // size + 1 leaves room for the probe byte that buffer_whole_file reads.
  if (!make_room(size + 1)) return CopyOutcome::write_failed;
  return buffer_whole_file(file, size);
}

CopyOutcome ArchiveWriter::append_range(platform::InputFile& file, std::int64_t offset,
                                        std::int64_t size) {
  if (size >= kLargeMember) return copy_large(file, offset, size, false);
  if (!make_room(size)) return CopyOutcome::write_failed;
  std::ptrdiff_t n = file.read_at(offset, {buffer_.data() + used_, static_cast<std::size_t>(size)});
  if (n < 0) return CopyOutcome::read_failed;
  if (n != size) return CopyOutcome::size_changed;
  used_ += static_cast<std::size_t>(n);
  return CopyOutcome::ok;
}

CopyOutcome ArchiveWriter::append_bytes(std::string_view bytes) {
  // Text larger than the buffer is written directly, after the buffered bytes, so that order is
  // kept.
  if (bytes.size() > buffer_.size()) {
    if (!flush() || !out_.write({bytes.data(), bytes.size()})) return CopyOutcome::write_failed;
    return CopyOutcome::ok;
  }
  if (!make_room(static_cast<std::int64_t>(bytes.size()))) return CopyOutcome::write_failed;
  std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
  used_ += bytes.size();
  return CopyOutcome::ok;
}

}  // namespace bcd
