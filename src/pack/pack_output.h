// Puts a planned list and archive in place in DIR.
#pragma once

#include "pack/pack_options.h"
#include "pack/pack_plan.h"

namespace bcd {

// Checks the targets, writes the archive and the list to temporary files
// beside them and renames both over their targets once both are complete.
// False on any failure, reported: then no target has changed and no
// temporary file is left.
bool write_pack(const PackOptions& options, PackPlan& plan, std::int64_t archive_size);

}  // namespace bcd
