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

LineReader::LineReader(ReadFn read, std::size_t buffer_size, std::size_t max_line)
    : read_(std::move(read)), buffer_(std::max<std::size_t>(buffer_size, 1)), max_line_(max_line) {}

bool LineReader::fill() {
  if (ended_) return false;
  base_ += static_cast<std::int64_t>(end_);
  pos_ = end_ = 0;
  std::ptrdiff_t n = read_(buffer_);
  if (n <= 0) {
    ended_ = true;
    failed_ = n < 0;
    text_end_ = base_;
    return false;
  }
  end_ = static_cast<std::size_t>(n);
  return true;
}

// Appends buffer_[from, to) as far as the line may grow.
void LineReader::keep(std::string& line, std::size_t from, std::size_t to) {
  std::size_t room = max_line_ - std::min(line.size(), max_line_);
  if (to - from > room) too_long_ = true;
  line.append(buffer_.data() + from, std::min(to - from, room));
}

bool LineReader::next(std::string& line) {
  line.clear();
  too_long_ = false;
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
      if (!cut_at_zero) keep(line, pos_, run);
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
      if (!cut_at_zero && !too_long_) line.push_back(c);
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
  // A line that a failed read cut short may read as something it is not ("1"
  // of "100"), so it is not given out.
  if (failed_) line.clear();
  return got_any && !failed_;
}

}  // namespace bcd
