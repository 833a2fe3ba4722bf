// The list files of a game directory, as a scan finds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bcd {

// The names (native) of the list files in `source_dir` that a run reads, in
// the order the platform lists them: hidden and system files are passed over,
// and so is a plain directory, while one with any further attribute is kept
// (it then fails to open as a list file).
std::vector<std::string> list_files_in(std::string_view source_dir);

}  // namespace bcd
