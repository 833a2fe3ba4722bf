/*
 * Opens a list's archive under the source directory, refusing any name that climbs above it before
 * a file is opened.
 */
#include "extract/archive_open.h"

#include "path/path_climb.h"

namespace bcd {

std::optional<platform::InputFile> open_archive(std::string_view source_dir,
                                                std::string_view archive_name) {
  if (climbs_above_start(archive_name)) return std::nullopt;
  return platform::InputFile::open(source_dir, shift_jis(archive_name));
}

}  // namespace bcd
