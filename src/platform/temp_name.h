// Hidden names (a leading dot) for the files of a change beside the file
// they belong to: short enough to fit any file system's name limit, and
// different on every call, also across processes that run at once; a name
// that is taken all the same is simply skipped by the exclusive create or
// link that uses it.
#pragma once

#include <string>
#include <string_view>

namespace bcd::platform {

// A new file being written (".bcdnew-…"): never the only copy of anything,
// so one left by a killed run can always go.
std::string next_temp_name();

// An old file kept under a second name while its replacement takes its own
// (".bcdold-…"): possibly the only copy of it, so only a change journal that
// names it decides what becomes of it.
std::string next_aside_name();

inline constexpr std::string_view kTempPrefix = ".bcdnew-";
inline constexpr std::string_view kAsidePrefix = ".bcdold-";

}  // namespace bcd::platform
