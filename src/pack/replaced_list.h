// Folder mode over a list that is already in DIR: the new list is made from
// FOLDER alone, so a record name of the old list that no file gives (a
// folder part the game looks for, `scr\0001.txt` packed as `0001.txt`) would
// be gone, and the game with it.
#pragma once

#include <string_view>

#include "pack/pack_options.h"
#include "pack/pack_plan.h"
#include "platform/file.h"

namespace bcd {

// True when the list at `list` (native) in DIR is no list file, or when
// every one of its records keeps its name among the new members, or when
// --new-list says a new list is wanted; otherwise says which name is lost.
bool replaced_list_keeps_names(const PackOptions& options, const PackPlan& plan,
                               std::string_view list);

}  // namespace bcd
