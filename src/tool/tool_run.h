// bcdtool from its command line to its exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bcd::tool {

// As diff and grep have it, 1 keeps one meaning: 0 when all that was asked
// was done; 1 when, with --strict, there were warnings (the diff verb's
// differences too); 2 when anything failed, a problem was found, or the
// command line was wrong.
int run_tool(std::string_view program_path, const std::vector<std::string>& args);

}  // namespace bcd::tool
