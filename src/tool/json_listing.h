// `bcdtool list --json`: JSON Lines, one object per record:
//   {"list": ..., "archive": ..., "name": ..., "offset": N, "size": N}
// The texts are as the text listing shows them (UTF-8, \xNN for a byte that
// is no character); a name or path whose text does not convert back to its
// very bytes (such a byte, a character the code page holds under two codes)
// also comes as its bytes in hexadecimal ("name_bytes", "archive_bytes",
// "list_bytes"), so the listing loses nothing. With --text, each object also
// says whether the member is one of the game's texts ("text": true), which
// extract --text writes as UTF-8: only then are the archives read.
#pragma once

#include "game/member_hash.h"
#include "tool/list_walk.h"

namespace bcd::tool {

class JsonListing final : public WalkAction {
 public:
  // With `text`, whether each member is one of the game's texts; with
  // `hash`, its SHA-256: both read from the archive.
  JsonListing(RunStatus& status, bool text, bool hash)
      : status_(status), text_(text), hash_(hash) {}
  bool needs_archive() const override { return text_ || hash_; }
  void begin_list(const ListContext& list) override;
  void record(const ListContext& list, const ListRecord& record) override;

 private:
  RunStatus& status_;
  bool text_;
  bool hash_;
  game::RangeHasher hasher_;
  std::string list_;  // the list's and archive's fields, made once per list
};

}  // namespace bcd::tool
