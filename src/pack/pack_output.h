// Puts a planned list and archive in place in DIR.
#pragma once

#include "pack/pack_options.h"
#include "pack/pack_plan.h"

namespace bcd {

// Checks the targets, writes the archive and the list to temporary files
// beside them and puts both in place once both are complete and on the disk.
// False on any failure, reported: then no target has changed and no
// temporary file is left. Runs under an InterruptionGuard: an interruption
// is heeded up to the commit point, after which `past_commit_point` is set
// and the run goes on to its end.
bool write_pack(const PackOptions& options, PackPlan& plan, std::int64_t archive_size,
                bool& past_commit_point);

}  // namespace bcd
