// bcdpack from its command line to its exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bcd {

// 0 after a pack, the help or the version; 1 after the usage text for a
// wrong command line; 2 when the pack was refused or failed.
int run_pack(std::string_view program_path, const std::vector<std::string>& args);

}  // namespace bcd
