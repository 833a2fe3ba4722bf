// -n/--dry-run: what a pack would write, shown without writing it.
#pragma once

#include <cstdint>

#include "pack/pack_options.h"
#include "pack/pack_plan.h"

namespace bcd {

// Prints one line per record (changed, added, from the original archive,
// kept), the other lists the pack would rewrite and the totals. The targets
// were checked as for the real run.
void report_dry_run(const PackOptions& options, PackPlan& plan, std::int64_t archive_size);

}  // namespace bcd
