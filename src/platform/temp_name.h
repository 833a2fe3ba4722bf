// Names for the temporary files that replacements are written to, beside
// the file they replace. Hidden (a leading dot), short enough to fit any
// file system's name limit, and different on every call, also across
// processes that run at once; a name that is taken all the same is simply
// skipped by the exclusive create that uses it.
#pragma once

#include <string>

namespace bcd::platform {

std::string next_temp_name();

}  // namespace bcd::platform
