// `bcdtool patch show`: what a patch changes, list by list and member by
// member, and the edition of each list it was made for.
#pragma once

#include <string>

#include "patch/patch_manifest.h"

namespace bcd::patch {

// The text lines of the changes (also the plan of `patch apply -n`).
void show_changes(const Manifest& manifest);

// 0 when the patch could be read whole, 2 otherwise. With `json`, JSON
// Lines: one object per list ("list", "size", "sha256") and one per member
// change ("list", "name", "change", "old_size", "new_size").
int show_patch(const std::string& patch, bool json);

}  // namespace bcd::patch
