// Folder files that become records of their own: every file in folder mode,
// the files no record names with --add.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/folder_contents.h"
#include "pack/pack_plan.h"

namespace bcd {

// Record names already in the list, by letter_case_key: the entry name.
using TakenNames = std::map<std::string, std::string>;

// One member per file, named by its path below the folder with backslashes
// (`sub\new.bmp`), in the byte order of the Shift_JIS names; leftovers are
// skipped, each with a line. Nothing when a name cannot be a record, or when
// two names (or a name and one of `taken`) differ only in letter case, which
// Windows keeps as one file: each such file has been reported.
std::optional<std::vector<PackMember>> new_members(std::string_view folder,
                                                   const std::vector<FolderFile>& files,
                                                   const TakenNames& taken = {});

}  // namespace bcd
