// Names looked up as Windows looks them up, on a file system that tells
// letter case apart: games copied from a CD or a Windows disk often name
// DATA.BCD what their list calls data.bcd.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bcd::platform::posix {

// `relative` (components separated by slashes) below `dir`, each component
// that does not exist as written replaced by the name in its directory that
// equals it when ASCII letter case is ignored; the first such name in byte
// order when several do. Nothing when some component has no such name.
std::optional<std::string> find_ignoring_case(std::string_view dir, std::string_view relative);

}  // namespace bcd::platform::posix
