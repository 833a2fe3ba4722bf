// `bcdtool cat`: the bytes of the members named, in list order, on standard
// output and nothing else, as `tar -O` and `unzip -p` give them; with
// --text, each member that is the game's Shift_JIS text as UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "extract/archive_reader.h"
#include "tool/list_walk.h"

namespace bcd::tool {

class MemberOutput final : public WalkAction {
 public:
  // `names`: the members asked for, in their Shift_JIS form (nothing for a
  // name that has none: no member is named so).
  MemberOutput(const std::vector<std::optional<std::string>>& names, bool text, RunStatus& status);
  bool needs_archive() const override { return true; }
  void begin_list(const ListContext& list) override;
  void record(const ListContext& list, const ListRecord& record) override;

  // The indexes of the names that no record had.
  std::vector<std::size_t> missing() const;

 private:
  bool copy_out(const ListContext& list, const ListRecord& record, std::int32_t offset,
                std::int32_t size);

  std::vector<std::optional<std::string>> names_;  // with backslashes between folders
  std::vector<std::int64_t> hits_;
  bool text_;
  RunStatus& status_;
  std::optional<ArchiveReader> archive_;
  std::string key_;    // the record's name as names_ hold them
  std::string piece_;  // one piece of a member on its way out
};

}  // namespace bcd::tool
