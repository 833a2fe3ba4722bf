// `bcdtool patch apply` and `bcdtool patch undo`: every check first (the
// patch whole, the game the edition it was made for, the room on the disk),
// then every list and archive replaced as one change through the game's
// journal, so that a kill at any step leaves what `bcdtool recover` puts
// right. The apply keeps each file it replaces beside it under a hidden
// name of the patch's; the undo puts those back.
#pragma once

#include <string>

#include "patch/patch_file.h"

namespace bcd::patch {

// 0 when applied (or already applied, or the dry run's checks passed), 2 otherwise.
int apply_patch(const std::string& patch, const std::string& game, bool dry_run);

// 0 when the game is back as before the apply, 2 otherwise.
int undo_patch(const std::string& patch, const std::string& game);

// Says what is wrong with a patch that open_patch refused; false then.
bool patch_usable(const OpenedPatch& opened, const std::string& patch);

}  // namespace bcd::patch
