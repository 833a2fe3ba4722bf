// Reads a list file as text, one whole line at a time.
//
// Every CR byte is dropped wherever it stands, a byte 0x1A ends the text, and
// a line ends at its line feed. A line is kept only up to its first zero byte.
// Of a line longer than any list needs only the first `max_line` bytes are
// kept, so memory stays bounded whatever the file holds; the rest is read
// past. Only one buffer of the file is held besides the line.
//
// Beside its text, each line reports where it lies in the file's bytes, so a
// caller can copy the file's own bytes for the lines it keeps unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace bcd {

class LineReader {
 public:
  // `read` fills a buffer and returns the number of bytes, 0 at the end or
  // -1 on an error.
  using ReadFn = std::function<std::ptrdiff_t(std::span<char>)>;

  // Far more than any name (a file name has at most 255 characters), number
  // or comment of a real list, and small enough that the copies a name goes
  // through on its way to the console and the file system stay a few MiB.
  static constexpr std::size_t kMaxLine = 64 * 1024;

  explicit LineReader(ReadFn read, std::size_t buffer_size = 64 * 1024,
                      std::size_t max_line = kMaxLine);

  // The next line into `line`, with its line feed when it has one (a line cut
  // short by a zero byte, or at max_line bytes, has none). False when the
  // text is exhausted or a read failed; a line that a failed read cut short
  // is not given out.
  bool next(std::string& line);

  // Whether the line `next` gave last was longer than max_line bytes.
  bool line_too_long() const { return too_long_; }

  // Once `next` returned false: whether a read failed rather than the text
  // ending.
  bool failed() const { return failed_; }

  // The file bytes of the line `next` gave last: from line_begin() up to
  // line_end(), its CRs and line feed included. Lines follow each other
  // without a gap from the start of the file; only CRs may stand between the
  // last one and text_end().
  std::int64_t line_begin() const { return line_begin_; }
  std::int64_t line_end() const { return line_end_; }

  // How that line ended in the file: the CRs right before its line feed and
  // the line feed; empty for a last line without one.
  const std::string& line_ending() const { return line_ending_; }

  // Where the text ends once `next` has returned false: at a 0x1A byte (the
  // bytes from it on are no part of the text) or at the end of the file.
  std::int64_t text_end() const { return text_end_; }

 private:
  bool fill();
  void keep(std::string& line, std::size_t from, std::size_t to);
  std::int64_t position() const { return base_ + static_cast<std::int64_t>(pos_); }

  ReadFn read_;
  std::vector<char> buffer_;
  std::size_t max_line_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::int64_t base_ = 0;  // where buffer_[0] lies in the file
  bool ended_ = false;
  bool failed_ = false;
  bool too_long_ = false;
  std::int64_t line_begin_ = 0;
  std::int64_t line_end_ = 0;
  std::int64_t text_end_ = 0;
  std::string line_ending_;
};

}  // namespace bcd
