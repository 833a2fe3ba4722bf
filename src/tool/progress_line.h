// The progress of a long extraction on a terminal: one line on standard
// error, members and bytes done of the total, redrawn in place at most ten
// times a second once the run has taken a second, and cleared at the end.
// Never drawn into a pipe or a file.
#pragma once

#include <chrono>
#include <cstdint>

namespace bcd::tool {

class ProgressLine {
 public:
  ProgressLine(std::int64_t total_members, std::int64_t total_bytes);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Whether the line may show at all: standard error is a terminal.
  static bool wanted();

  void advance(std::int64_t members_done, std::int64_t bytes_done);

 private:
  using Clock = std::chrono::steady_clock;
  std::int64_t total_members_;
  std::int64_t total_bytes_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point drawn_{};
  bool shown_ = false;
};

}  // namespace bcd::tool
