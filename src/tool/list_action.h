// `bcdtool list`: a heading per list file, then a line per record with its
// size, offset and name; with --json, one JSON object per record instead.
// Only the list files are read.
#pragma once

#include "tool/list_walk.h"

namespace bcd::tool {

class TextListing final : public WalkAction {
 public:
  explicit TextListing(RunStatus& status) : status_(status) {}
  bool needs_archive() const override { return false; }
  void begin_list(const ListContext& list) override;
  void record(const ListContext& list, const ListRecord& record) override;

 private:
  RunStatus& status_;
};

}  // namespace bcd::tool
