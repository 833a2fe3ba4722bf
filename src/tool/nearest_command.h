// The command a mistyped verb most likely meant, as git suggests one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bcd::tool {

// The name among `commands` nearest to `typed`: fewest letters added,
// removed, changed or swapped with the next, and few enough for a slip of
// the fingers (at most two, and fewer than the name has). Nothing when none
// is that near; the first of equally near ones.
std::optional<std::string> nearest_command(std::string_view typed,
                                           const std::vector<std::string>& commands);

}  // namespace bcd::tool
