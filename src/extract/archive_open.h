// Opening the archive a list file names, relative to the list's folder.
#pragma once

#include <optional>
#include <string_view>

#include "platform/file.h"

namespace bcd {

// The archive as the list names it, relative to the source directory, which
// it may not climb out of: a list that came with a download must not copy
// the user's other files into an output that may be shared.
std::optional<platform::InputFile> open_archive(std::string_view source_dir,
                                                std::string_view archive_name);

}  // namespace bcd
