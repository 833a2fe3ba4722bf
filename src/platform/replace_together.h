// Puts finished replacements in place as one change. Each existing file is
// first moved aside to a hidden name beside it (or to its backup name), so
// it stays reachable until every new file is in place; any failure on the
// way moves every old file back and removes the new ones.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"

namespace bcd::platform {

struct Replacement {
  OutputFile* file = nullptr;  // finished (OutputFile::finish)
  // Keep the old file as NAME.orig, unless a file of that name exists.
  bool keep_backup = false;
};

struct ReplaceOutcome {
  bool placed = false;
  std::size_t failed = 0;       // unless placed: the replacement whose step failed
  std::vector<bool> backed_up;  // placed: each old file kept as NAME.orig
  // Unless placed: old files that could not be moved back, and the name
  // beside their own they are under now.
  struct Stranded {
    std::size_t index;
    std::string name;
  };
  std::vector<Stranded> stranded;
};

// The files are put in place in the order given; their temporary files are
// gone afterwards, whatever the outcome.
ReplaceOutcome replace_together(std::span<const Replacement> replacements);

}  // namespace bcd::platform
