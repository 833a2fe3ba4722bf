// What every reader of a list file does alike: finding the archive it names,
// knowing which files a run must never write over, and telling why the
// reading of a list stopped early.
#pragma once

#include <optional>
#include <string_view>

#include "common/print.h"
#include "extract/list_reader.h"
#include "extract/output_directory.h"
#include "platform/file.h"

namespace bcd {

// The archive as the list names it, relative to the source directory, which
// it may not climb out of: a list that came with a download must not copy
// the user's other files into an output that may be shared. Letter case is
// ignored where the file system tells it apart, as on Windows.
std::optional<platform::InputFile> open_archive(std::string_view source_dir,
                                                std::string_view archive_name);

// The source directory, the list file and its archive.
InputsInUse inputs_in_use(std::string_view source_dir, const platform::InputFile& list,
                          const platform::InputFile& archive);

// Reports why the reading of a list file stopped early; false when it did,
// true when the text simply ended. A read error must not pass for the end:
// the summary would look complete with members missing.
bool ended_cleanly(const ListReader& list, const MessageArg& list_path);

}  // namespace bcd
