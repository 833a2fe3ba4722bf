// What a whole scan reads: the list files it found and the archives they
// name. A member written by one list must never land on a file that another
// list of the same scan reads, before or after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace bcd {

// The archive as the list names it, relative to the source directory, which
// it may not climb out of: a list that came with a download must not copy
// the user's other files into an output that may be shared.
std::optional<platform::InputFile> open_archive(std::string_view source_dir,
                                                std::string_view archive_name);

// The identities of the list files `list_names` (native) of `source_dir` and
// of every archive they name. Files that cannot be opened or read add
// nothing: their own conversion reports them.
std::vector<platform::FileId> scan_inputs(std::string_view source_dir,
                                          const std::vector<std::string>& list_names);

}  // namespace bcd
