// What every reader of a list file does alike: knowing which files a run
// must never write over, and telling why the reading of a list stopped early.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "common/print.h"
#include "extract/list_reader.h"
#include "extract/output_directory.h"
#include "platform/file.h"

namespace bcd {

// The source directory, the list file, its archive and `scan_inputs`, the
// other files the whole scan reads (see game/game_folder.h).
InputsInUse inputs_in_use(std::string_view source_dir, const platform::InputFile& list,
                          const platform::InputFile& archive,
                          std::span<const platform::FileId> scan_inputs);

// Reports why the reading of a list file stopped early; false when it did,
// true when the text simply ended. A read error must not pass for the end:
// the summary would look complete with members missing.
bool ended_cleanly(const ListReader& list, const MessageArg& list_path);

}  // namespace bcd
