// `bcdtool test`: checks each record of each list against its archive
// without reading a member's bytes or writing anything: valid numbers, bytes
// inside the archive, a name that extracts to a file inside its folder. A
// name that extraction here writes but Windows would refuse is a warning.
#pragma once

#include <cstdint>

#include "tool/list_walk.h"

namespace bcd::tool {

class ArchiveTest final : public WalkAction {
 public:
  explicit ArchiveTest(RunStatus& status) : status_(status) {}
  bool needs_archive() const override { return true; }
  void begin_list(const ListContext& list) override;
  void record(const ListContext& list, const ListRecord& record) override;

 private:
  RunStatus& status_;
  std::int64_t archive_size_ = 0;
};

}  // namespace bcd::tool
