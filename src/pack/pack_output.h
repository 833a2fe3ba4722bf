// Puts a planned list and archive in place in DIR.
#pragma once

#include "pack/pack_options.h"
#include "pack/pack_plan.h"
#include "pack/pack_targets.h"

namespace bcd {

// Writes the archive, the list and the other lists of the archive to
// temporary files beside them and puts all in place once all are complete
// and on the disk; `targets` were checked (check_targets).
// False on any failure, reported: then no target has changed and no
// temporary file is left. Runs under an InterruptionGuard: an interruption
// is heeded up to the commit point, after which `past_commit_point` is set
// and the run goes on to its end.
bool write_pack(const PackOptions& options, PackPlan& plan, PackTargets targets,
                std::int64_t archive_size, bool& past_commit_point);

}  // namespace bcd
