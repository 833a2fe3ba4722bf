// bcdtool from its command line to its exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bcd::tool {

// 0 when all that was asked was done; 1 for a wrong command line; 2 when
// anything failed or a problem was found.
int run_tool(std::string_view program_path, const std::vector<std::string>& args);

}  // namespace bcd::tool
