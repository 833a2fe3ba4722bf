#include "extract/line_reader.h"

#include <algorithm>
#include <utility>

namespace bcd {
namespace {

constexpr char kEndOfText = 0x1A;

constexpr bool is_special(char c) {
  return c == '\n' || c == '\r' || c == '\0' || c == kEndOfText;
}

}  // namespace

LineReader::LineReader(ReadFn read, std::size_t buffer_size)
    : read_(std::move(read)), buffer_(std::max<std::size_t>(buffer_size, 1)) {}

bool LineReader::fill() {
  if (ended_) return false;
  base_ += static_cast<std::int64_t>(end_);
  pos_ = end_ = 0;
  std::ptrdiff_t n = read_(buffer_);
  if (n <= 0) {
    ended_ = true;
    text_end_ = base_;
    return false;
  }
  end_ = static_cast<std::size_t>(n);
  return true;
}

bool LineReader::next(std::string& line) {
  line.clear();
  line_ending_.clear();
  line_begin_ = position();
  bool got_any = false;
  bool cut_at_zero = false;
  std::size_t trailing_crs = 0;
  while (pos_ < end_ || fill()) {
    // Take the run of ordinary bytes whole; stop at the bytes that mean something.
    std::size_t run = pos_;
    while (run < end_ && !is_special(buffer_[run])) ++run;
    if (run > pos_) {
      got_any = true;
      trailing_crs = 0;
      if (!cut_at_zero) line.append(buffer_.data() + pos_, run - pos_);
      pos_ = run;
      continue;
    }
    char c = buffer_[pos_];
    if (c == kEndOfText) {
      ended_ = true;
      text_end_ = position();
      end_ = pos_;  // nothing after it is read
      break;
    }
    ++pos_;
    if (c == '\r') {
      ++trailing_crs;
      continue;
    }
    got_any = true;
    if (c == '\n') {
      if (!cut_at_zero) line.push_back(c);
      line_ending_.assign(trailing_crs, '\r');
      line_ending_.push_back('\n');
      line_end_ = position();
      return true;
    }
    trailing_crs = 0;
    cut_at_zero = true;  // c is the zero byte
  }
  line_ending_.assign(trailing_crs, '\r');
  line_end_ = position();
  return got_any;
}

}  // namespace bcd
