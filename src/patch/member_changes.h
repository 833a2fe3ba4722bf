// What changed between two lists of one name, member by member: by name,
// the content compared by hash. Two records of one name in a list pair up
// in their order.
#pragma once

#include <optional>
#include <vector>

#include "game/game_contents.h"
#include "patch/patch_manifest.h"

namespace bcd::patch {

std::vector<MemberChange> member_changes(
    const std::vector<game::MemberEntry>& old_members,
    const std::vector<std::optional<platform::Digest>>& old_digests,
    const std::vector<game::MemberEntry>& new_members,
    const std::vector<std::optional<platform::Digest>>& new_digests);

}  // namespace bcd::patch
