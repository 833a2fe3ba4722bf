// Where a member's name, folder part included, puts its file below its
// archive's folder.
//
// Backslash and slash separate the parts (never the trail byte 0x5C of a
// double-byte character). The rules are the same on every platform, so an
// archive extracts to the same tree on Linux and on Windows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bcd {

enum class MemberPathFault {
  none,
  empty_part,  // an empty name, two separators in a row, a trailing one, "."
  climbs,      // a ".." (or dots and blanks that Windows reads as one)
  absolute,    // a leading separator
  drive,       // a colon: a drive letter, or a stream on Windows
  device,      // CON, NUL, COM1... which Windows takes for a device
};

struct MemberPath {
  std::vector<std::string> parts;  // Shift_JIS; the last one is the file
  MemberPathFault fault = MemberPathFault::none;
};

MemberPath member_path(std::string_view entry_name);

// The same parts, appended to `parts` as views into `entry_name`, for a run
// that splits a name for each member: once `parts` has room, nothing is
// allocated. On a fault, what was appended is taken off again.
MemberPathFault split_member_path(std::string_view entry_name,
                                  std::vector<std::string_view>& parts);

// The name with every separator as `separator`, as it is shown and matched.
std::string with_separator(std::string_view entry_name, char separator);

}  // namespace bcd
