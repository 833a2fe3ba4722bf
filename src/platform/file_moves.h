// Renames and removals of files inside one output directory, by the names
// OutputFile keeps (the file system's form of a single component).
#pragma once

#include <string>

#include "platform/file.h"

namespace bcd::platform {

enum class MoveResult { moved, target_exists, failed };

// Renames `from` to `to` in `dir`. Without `replace` an existing `to` is
// never touched (target_exists); with it, `to` is replaced in one step.
MoveResult move_file(const OutputDirectory& dir, const std::string& from, const std::string& to,
                     bool replace);

// Removes the file `name` of `dir`; false when it stays.
bool remove_file(const OutputDirectory& dir, const std::string& name);

// Whether a file or anything else stands at `name` in `dir`.
bool name_taken(const OutputDirectory& dir, const std::string& name);

// Makes the renames done in `dir` so far last through a power cut.
void sync_directory(const OutputDirectory& dir);

}  // namespace bcd::platform
