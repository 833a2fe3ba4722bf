/*
 * Compares each new member with its partner by reading both archives through two ForwardReader
 * windows, instead of hashing them. compare_with_partners visits new members in ascending offset,
 * so the new archive is read front to back. compare_range walks one member in chunks of whatever
 * each window yields. A failed or short read on either side stops the whole comparison and flags
 * that side in the Comparison.
 */
#include "game/member_compare.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/forward_reader.h"

namespace bcd::game {
namespace {

// old_failed and new_failed say which archive could not give the bytes, so the caller can tell the
// two cases apart.
enum class Outcome { same, other, old_failed, new_failed };

Outcome compare_range(platform::ForwardReader& old_reader, std::int64_t old_offset,
                      platform::ForwardReader& new_reader, std::int64_t new_offset,
                      std::int64_t size) {
  std::int64_t done = 0;
  while (done < size) {
    // The new side asks for everything that remains, but its window may give less; the inner loop
    // matches that chunk against as many old views as it takes.
    std::optional<std::span<const char>> theirs = new_reader.view(new_offset + done, size - done);
    if (!theirs || theirs->empty()) return Outcome::new_failed;
    // The new bytes stay valid while the old reader fills its own window.
    std::span<const char> left = *theirs;
    while (!left.empty()) {
      std::optional<std::span<const char>> ours =
          old_reader.view(old_offset + done, static_cast<std::int64_t>(left.size()));
      if (!ours || ours->empty()) return Outcome::old_failed;
      // Compares only as many bytes as the old window gave; the rest of this new chunk is matched
      // on the next pass of the inner loop.
      if (std::memcmp(ours->data(), left.data(), ours->size()) != 0) return Outcome::other;
      left = left.subspan(ours->size());
      done += static_cast<std::int64_t>(ours->size());
    }
  }
  return Outcome::same;
}

}  // namespace

Comparison compare_with_partners(platform::InputFile& old_archive,
                                 const std::vector<MemberEntry>& old_members,
                                 platform::InputFile& new_archive,
                                 const std::vector<MemberEntry>& new_members,
                                 const std::vector<std::optional<std::size_t>>& partners) {
  Comparison result;
  // Every member starts as not the same, so new names, size mismatches and members after a stop
  // all stay false.
  result.same.assign(new_members.size(), false);
  std::vector<std::size_t> order(new_members.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorting by offset lets the new reader move forward only; stable_sort keeps equal offsets in
  // index order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return new_members[a].offset < new_members[b].offset;
  });
  platform::ForwardReader old_reader(old_archive);
  platform::ForwardReader new_reader(new_archive);
  for (std::size_t index : order) {
    if (!partners[index]) continue;
    const MemberEntry& old_member = old_members[*partners[index]];
    const MemberEntry& new_member = new_members[index];
    // Members of different sizes can never match, so no bytes are read for them.
    if (old_member.size != new_member.size) continue;
    Outcome outcome = compare_range(old_reader, old_member.offset, new_reader, new_member.offset,
                                    new_member.size);
    if (outcome == Outcome::old_failed) result.old_failed = true;
    if (outcome == Outcome::new_failed) result.new_failed = true;
    // Stopping at the first failure leaves the remaining entries of same false, so callers must
    // check the flags before relying on same.
    if (result.old_failed || result.new_failed) return result;
    result.same[index] = outcome == Outcome::same;
  }
  return result;
}

}  // namespace bcd::game
