// Folder files that become records of their own: every file in folder mode,
// the files no record names with --add.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "pack/folder_contents.h"
#include "pack/pack_plan.h"

namespace bcd {

// One member per file, in the byte order of their Shift_JIS names. Nothing
// when a name cannot be a record: each such file has been reported.
std::optional<std::vector<PackMember>> new_members(std::string_view folder,
                                                   const std::vector<FolderFile>& files);

}  // namespace bcd
