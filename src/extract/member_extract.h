// Writing one member of an archive out as a file of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/text.h"
#include "extract/archive_reader.h"
#include "extract/output_directory.h"
#include "platform/file.h"
#include "platform/system_error.h"

namespace bcd {

enum class MemberWrite {
  written,      // the whole member
  exists,       // not written: something stands under its name already
  cut_short,    // written, but the archive ended first
  open_failed,  // the file could not be created
  write_failed,
  interrupted,  // the run is ending: nothing was left under the name
};

enum class WhenExisting { replace, keep };

// Copies `size` bytes at `offset` of `archive` to the file `name` (one path
// component) in `dir`. With `replace`, an existing regular file of that name
// is replaced by rename, unless it is one of `keep`; with `keep`, whatever
// stands there stays. Reports nothing; where the file could not be made or
// written, `reason` (when given) gets the system's reason.
MemberWrite write_member(const platform::OutputDirectory& dir, Piece name,
                         std::span<const platform::FileId> keep, WhenExisting existing,
                         std::int32_t offset, std::int32_t size, ArchiveReader& archive,
                         platform::SystemError* reason = nullptr);

// Where write_member_as_text looks at a member and converts it: kept for a
// whole run, so that a member costs no allocation nor clearing of its own.
struct TextRoom {
  std::string bytes;
  std::string utf8;
};

// As write_member, but a member that is the game's text (text/game_text.h)
// is written as UTF-8, and `converted` says so; any other member byte for
// byte.
MemberWrite write_member_as_text(const platform::OutputDirectory& dir, Piece name,
                                 std::span<const platform::FileId> keep, WhenExisting existing,
                                 std::int32_t offset, std::int32_t size, ArchiveReader& archive,
                                 TextRoom& room, bool& converted,
                                 platform::SystemError* reason = nullptr);

// Copies `size` bytes at `offset` of `archive` to the file `file_name`
// (Shift_JIS, one path component) in `out_dir`, and counts it. False when the
// file cannot be created or written: the failure has been reported and the
// caller abandons its list. A member cut short by the end of the archive is
// kept, counted and reported.
bool extract_member(LazyOutputDirectory& out_dir, std::string_view file_name, std::int32_t offset,
                    std::int32_t size, ArchiveReader& archive);

}  // namespace bcd
