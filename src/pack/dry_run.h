// -n/--dry-run: what a pack would write, shown without writing it.
#pragma once

#include <cstdint>

#include "pack/pack_options.h"
#include "pack/pack_plan.h"

namespace bcd {

// Checks the targets in DIR as the real run does, then prints one line per
// record (changed, added, from the original archive, kept) and the totals.
// False, after saying why, where the real run would refuse the targets.
bool report_dry_run(const PackOptions& options, PackPlan& plan, std::int64_t archive_size);

}  // namespace bcd
