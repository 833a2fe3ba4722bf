// Template mode: the game's own list file, with its records' bytes taken
// from the folder where it holds them and from the original archive where
// it does not.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/folder_contents.h"
#include "pack/pack_options.h"
#include "pack/pack_plan.h"

namespace bcd {

// Nothing when the template cannot be packed as asked: every reason has
// been reported, naming the record or file concerned.
std::optional<PackPlan> plan_from_template(const PackOptions& options,
                                           const std::vector<FolderFile>& files);

// The template's directory, in the form InputFile::open joins names to.
std::string directory_of(std::string_view path);

}  // namespace bcd
