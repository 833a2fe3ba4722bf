// A game folder may hold several list files that name one archive (a bonus
// list reading pictures out of the main archive). Replacing that archive
// replaces what they read: each of them is rewritten in the same change,
// every record pointing at the bytes it read before.
#pragma once

#include <cstdint>

#include "pack/pack_options.h"
#include "pack/pack_plan.h"
#include "pack/pack_targets.h"

namespace bcd {

// Finds every other list file of DIR that names the archive being replaced
// (as extraction looks its archive up) and places each of its records in
// the new archive, laid out already: a record at the bytes of a packed
// record follows it, one inside an unchanged member points into its copy,
// and bytes no packed record covers are carried after the members, once.
// `archive_size` grows by what is carried. False, after naming each record
// that cannot be placed (part of a changed member, or across members) or
// list that cannot be read.
bool place_other_lists(const PackOptions& options, PackPlan& plan, const PackTargets& targets,
                       std::int64_t& archive_size);

}  // namespace bcd
