// `bcdtool list --json`: JSON Lines, one object per record:
//   {"list": ..., "archive": ..., "name": ..., "offset": N, "size": N}
// The texts are as the text listing shows them (UTF-8, \xNN for a byte that
// is no character); a name or path whose text does not convert back to its
// very bytes (such a byte, a character the code page holds under two codes)
// also comes as its bytes in hexadecimal ("name_bytes", "archive_bytes",
// "list_bytes"), so the listing loses nothing.
#pragma once

#include "game/member_hash.h"
#include "tool/list_walk.h"

namespace bcd::tool {

class JsonListing final : public WalkAction {
 public:
  // With `hash`, each member's SHA-256 too, read from the archive.
  JsonListing(RunStatus& status, bool hash) : status_(status), hash_(hash) {}
  bool needs_archive() const override { return hash_; }
  void begin_list(const ListContext& list) override;
  void record(const ListContext& list, const ListRecord& record) override;

 private:
  RunStatus& status_;
  bool hash_;
  game::RangeHasher hasher_;
  std::string list_;  // the list's and archive's fields, made once per list
};

}  // namespace bcd::tool
