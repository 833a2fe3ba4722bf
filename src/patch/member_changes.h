// What changed between two lists of one name, member by member: by name,
// the content compared by hash. Two records of one name in a list pair up
// in their order.
#pragma once

#include <optional>
#include <vector>

#include "game/game_contents.h"
#include "patch/patch_manifest.h"

namespace bcd::patch {

// Each new member's partner among the old: the first record of its name
// that no earlier one took; none for a name new to the list.
std::vector<std::optional<std::size_t>> member_partners(
    const std::vector<game::MemberEntry>& old_members,
    const std::vector<game::MemberEntry>& new_members);

// What changed, given the partners and whether each new member holds its
// partner's bytes (game/member_compare.h).
std::vector<MemberChange> member_changes(const std::vector<game::MemberEntry>& old_members,
                                         const std::vector<game::MemberEntry>& new_members,
                                         const std::vector<std::optional<std::size_t>>& partners,
                                         const std::vector<bool>& same);

// The same by the members' digests.
std::vector<MemberChange> member_changes(
    const std::vector<game::MemberEntry>& old_members,
    const std::vector<std::optional<platform::Digest>>& old_digests,
    const std::vector<game::MemberEntry>& new_members,
    const std::vector<std::optional<platform::Digest>>& new_digests);

}  // namespace bcd::patch
