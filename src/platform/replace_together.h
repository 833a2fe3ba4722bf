// The entry point the packers call to put a set of finished files in place
// as one change. The change, its journal and its recovery live with the game
// folder (game/folder_change.h); the names stay here for the callers.
#pragma once

#include "game/folder_change.h"

namespace bcd::platform {

using game::replace_together;
using game::Replacement;
using game::ReplaceOutcome;

}  // namespace bcd::platform
