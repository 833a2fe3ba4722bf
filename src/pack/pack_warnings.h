// Warnings about a pack that goes on but that the game may not take: a
// script saved in another encoding or with other line ends, a list file
// replaced without the game's own list as the template.
#pragma once

#include "pack/pack_options.h"
#include "pack/pack_plan.h"

namespace bcd {

// Prints a warning for each changed member whose original was text and that
// the edit turned into something else, and for folder mode replacing a list
// file in DIR. Reads the files but changes nothing.
void warn_about_changes(const PackOptions& options, PackPlan& plan);

}  // namespace bcd
