// `bcdtool diff A B`: the lists and members added, removed and changed
// between two games or two list files, by list and member name, the
// content compared by SHA-256. Statuses as diff and cmp: 0 the same, 1
// different, 2 trouble.
#pragma once

#include <string>

namespace bcd::tool {

int run_diff(const std::string& a, const std::string& b, bool json);

}  // namespace bcd::tool
