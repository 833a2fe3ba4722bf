// Folder mode: a new list and archive holding every file of the folder.
#pragma once

#include <optional>
#include <vector>

#include "pack/folder_contents.h"
#include "pack/pack_options.h"
#include "pack/pack_plan.h"

namespace bcd {

// The list and archive are named after the folder itself. Nothing when that
// name or a file's name cannot be written to a list: reported then.
std::optional<PackPlan> plan_folder(const PackOptions& options,
                                    const std::vector<FolderFile>& files);

}  // namespace bcd
