#include "patch/member_changes.h"

#include <deque>
#include <map>
#include <string>

namespace bcd::patch {

std::vector<std::optional<std::size_t>> member_partners(
    const std::vector<game::MemberEntry>& old_members,
    const std::vector<game::MemberEntry>& new_members) {
  std::map<std::string_view, std::deque<std::size_t>> old_by_name;
  for (std::size_t i = 0; i < old_members.size(); ++i)
    old_by_name[old_members[i].name].push_back(i);
  std::vector<std::optional<std::size_t>> partners(new_members.size());
  for (std::size_t i = 0; i < new_members.size(); ++i) {
    auto found = old_by_name.find(new_members[i].name);
    if (found == old_by_name.end() || found->second.empty()) continue;
    partners[i] = found->second.front();
    found->second.pop_front();
  }
  return partners;
}

std::vector<MemberChange> member_changes(const std::vector<game::MemberEntry>& old_members,
                                         const std::vector<game::MemberEntry>& new_members,
                                         const std::vector<std::optional<std::size_t>>& partners,
                                         const std::vector<bool>& same) {
  std::vector<MemberChange> changes;
  std::vector<bool> taken(old_members.size(), false);
  for (std::size_t i = 0; i < new_members.size(); ++i) {
    const game::MemberEntry& member = new_members[i];
    if (!partners[i]) {
      changes.push_back({ChangeKind::added, member.name, 0, member.size});
      continue;
    }
    std::size_t old = *partners[i];
    taken[old] = true;
    if (old_members[old].size != member.size || !same[i]) {
      changes.push_back({ChangeKind::changed, member.name, old_members[old].size, member.size});
    }
  }
  // What no new record took, in the old list's order.
  for (std::size_t i = 0; i < old_members.size(); ++i) {
    if (taken[i]) continue;
    changes.push_back({ChangeKind::removed, old_members[i].name, old_members[i].size, 0});
  }
  return changes;
}

std::vector<MemberChange> member_changes(
    const std::vector<game::MemberEntry>& old_members,
    const std::vector<std::optional<platform::Digest>>& old_digests,
    const std::vector<game::MemberEntry>& new_members,
    const std::vector<std::optional<platform::Digest>>& new_digests) {
  std::vector<std::optional<std::size_t>> partners = member_partners(old_members, new_members);
  std::vector<bool> same(new_members.size(), false);
  for (std::size_t i = 0; i < new_members.size(); ++i) {
    same[i] = partners[i] && old_digests[*partners[i]] == new_digests[i];
  }
  return member_changes(old_members, new_members, partners, same);
}

}  // namespace bcd::patch
