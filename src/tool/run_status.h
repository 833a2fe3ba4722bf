// The one status of a bcdtool run: every failure raises it while the walk
// goes on, and the closing summary and the exit status both come from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bcd::tool {

struct RunStatus {
  std::int64_t lists = 0;     // list files handled, failed ones included
  std::int64_t records = 0;   // records listed, checked or written
  std::int64_t bytes = 0;     // their bytes
  std::int64_t failures = 0;  // everything reported as a failure or a problem
  std::int64_t existing = 0;  // members not written because their file was there
  // With --text: the members written as UTF-8.
  std::optional<std::int64_t> texts;

  void fail() { ++failures; }

  // 0 when all that was asked was done, 2 otherwise.
  int exit_status() const { return failures > 0 ? 2 : 0; }
};

// Writes the closing summary to standard error.
void print_summary(const RunStatus& status);

// A count in decimal, for the messages' %s.
std::string decimal(std::int64_t value);

}  // namespace bcd::tool
