// `bcdtool list`: a heading per list file, then a line per record with its
// size, offset and name; with --json, one JSON object per record instead.
// Only the list files are read.
#pragma once

#include "game/member_hash.h"
#include "tool/list_walk.h"

namespace bcd::tool {

class TextListing final : public WalkAction {
 public:
  // With `hash`, each member's SHA-256 too, read from the archive.
  TextListing(RunStatus& status, bool hash) : status_(status), hash_(hash) {}
  bool needs_archive() const override { return hash_; }
  void begin_list(const ListContext& list) override;
  void record(const ListContext& list, const ListRecord& record) override;

 private:
  RunStatus& status_;
  bool hash_;
  game::RangeHasher hasher_;
};

}  // namespace bcd::tool
