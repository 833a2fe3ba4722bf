#include "patch/member_changes.h"

#include <deque>
#include <map>
#include <string>

namespace bcd::patch {

std::vector<MemberChange> member_changes(
    const std::vector<game::MemberEntry>& old_members,
    const std::vector<std::optional<platform::Digest>>& old_digests,
    const std::vector<game::MemberEntry>& new_members,
    const std::vector<std::optional<platform::Digest>>& new_digests) {
  std::map<std::string, std::deque<std::size_t>> old_by_name;
  for (std::size_t i = 0; i < old_members.size(); ++i)
    old_by_name[old_members[i].name].push_back(i);
  std::vector<MemberChange> changes;
  for (std::size_t i = 0; i < new_members.size(); ++i) {
    const game::MemberEntry& member = new_members[i];
    auto found = old_by_name.find(member.name);
    if (found == old_by_name.end() || found->second.empty()) {
      changes.push_back({ChangeKind::added, member.name, 0, member.size});
      continue;
    }
    std::size_t old = found->second.front();
    found->second.pop_front();
    if (old_members[old].size != member.size || old_digests[old] != new_digests[i]) {
      changes.push_back({ChangeKind::changed, member.name, old_members[old].size, member.size});
    }
  }
  // What no new record took, in the old list's order.
  for (std::size_t i = 0; i < old_members.size(); ++i) {
    auto found = old_by_name.find(old_members[i].name);
    if (found->second.empty() || found->second.front() != i) continue;
    found->second.pop_front();
    changes.push_back({ChangeKind::removed, old_members[i].name, old_members[i].size, 0});
  }
  return changes;
}

}  // namespace bcd::patch
