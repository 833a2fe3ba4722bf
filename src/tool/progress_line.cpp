/*
 * Draws the progress line of a long extraction. Each ProgressLine holds the run's totals,
 * advance() is called as members are done, and the destructor writes once more if anything was
 * drawn.
 */
#include "tool/progress_line.h"

#include <string>

#include "common/messages.h"
#include "common/print.h"
#include "platform/console.h"
#include "tool/run_status.h"

namespace bcd::tool {
namespace {

// No line in the first second, so short runs print nothing.
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

ProgressLine::ProgressLine(std::int64_t total_members, std::int64_t total_bytes)
    : total_members_(total_members), total_bytes_(total_bytes) {}

ProgressLine::~ProgressLine() {
  if (shown_) platform::terminal_write_raw("");
}

bool ProgressLine::wanted() {
  return platform::error_is_terminal();
}

void ProgressLine::advance(std::int64_t members_done, std::int64_t bytes_done) {
  Clock::time_point now = Clock::now();
  // drawn_ starts at the clock's epoch, so the first redraw check always passes. Drawn at 1.05 s,
  // a call at 1.12 s is 70 ms later and returns.
  if (now - start_ < kQuietStart || now - drawn_ < kRedrawEvery) return;
  drawn_ = now;
  shown_ = true;
  std::string members = decimal(members_done);
  std::string all_members = decimal(total_members_);
  std::string bytes = decimal(bytes_done);
  std::string all_bytes = decimal(total_bytes_);
  // A carriage return brings the cursor back to the line's start, so each draw writes over the one
  // before.
  std::string line = "\r";
  line += unicode_message(msg::kToolProgress,
                          {native(members), native(all_members), native(bytes), native(all_bytes)});
  platform::terminal_write_raw(line);
}

}  // namespace bcd::tool
