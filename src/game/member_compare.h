// Whether members of two editions of an archive hold the same bytes, told
// by reading them side by side: far cheaper than hashing both, and most
// members of a changed game are as they were.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "game/game_contents.h"
#include "platform/file.h"

namespace bcd::game {

struct Comparison {
  std::vector<bool> same;   // per new member
  bool old_failed = false;  // a read of that archive failed or ended early
  bool new_failed = false;
};

// Whether each of `new_members` holds the bytes of its partner in
// `old_members` (`partners`, per new member; none: a new name), false for
// one of another size. Members are read in the new archive's order.
Comparison compare_with_partners(platform::InputFile& old_archive,
                                 const std::vector<MemberEntry>& old_members,
                                 platform::InputFile& new_archive,
                                 const std::vector<MemberEntry>& new_members,
                                 const std::vector<std::optional<std::size_t>>& partners);

}  // namespace bcd::game
