/*
 * Pairs the members of an old and a new list by name and turns the pairs into added, changed and
 * removed entries. member_partners finds each new member's partner. One member_changes overload
 * classifies the pairs from a per-member `same` flag. The other computes that flag from digests
 * and then calls the first.
 */
#include "patch/member_changes.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace bcd::patch {

std::vector<std::optional<std::size_t>> member_partners(
    const std::vector<game::MemberEntry>& old_members,
    const std::vector<game::MemberEntry>& new_members) {
  // The old members by name, those of one name in their order: one sorted
  // array rather than a node per name, as games hold thousands of members.
  std::vector<std::size_t> by_name(old_members.size());
  std::iota(by_name.begin(), by_name.end(), std::size_t{0});
  // Stable, so old members sharing a name stay in list order within their run.
  std::stable_sort(by_name.begin(), by_name.end(), [&](std::size_t a, std::size_t b) {
    return old_members[a].name < old_members[b].name;
  });
  // Per name, at the first of its run: how many the new members took.
  std::vector<std::size_t> taken(by_name.size(), 0);
  std::vector<std::optional<std::size_t>> partners(new_members.size());
  for (std::size_t i = 0; i < new_members.size(); ++i) {
    const std::string& name = new_members[i].name;
    auto first = std::lower_bound(
        by_name.begin(), by_name.end(), name,
        [&](std::size_t old, const std::string& wanted) { return old_members[old].name < wanted; });
    auto run = static_cast<std::size_t>(first - by_name.begin());
    // Skips the run entries earlier new members used. If lower_bound found nothing, `run` equals
    // the size and `next` lands at the end. Example: old [a,b,a] sorts to indices [0,2,1]. The
    // first new `a` takes 0 and the second takes 2. A third gets `next` 2, which points at `b`, so
    // it has no partner.
    std::size_t next = run + (run < taken.size() ? taken[run] : 0);
    // A run that is used up leaves the new member without a partner, so it is reported as added.
    if (next == by_name.size() || old_members[by_name[next]].name != name) continue;
    partners[i] = by_name[next];
    ++taken[run];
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
    // Counted as changed when the size differs even if `same` says otherwise, or when the sizes
    // match but the bytes do not.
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
    // std::optional equality counts two missing digests as equal, so such a pair is treated as the
    // same bytes.
    same[i] = partners[i] && old_digests[*partners[i]] == new_digests[i];
  }
  return member_changes(old_members, new_members, partners, same);
}

}  // namespace bcd::patch
