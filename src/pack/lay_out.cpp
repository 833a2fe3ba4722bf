/*
 * Places members end to end and returns the archive length: sizes 10, 5 give offsets 0, 10 and a
 * length of 15.
 */
#include "pack/pack_plan.h"

namespace bcd {

std::int64_t lay_out(std::vector<PackMember>& members) {
  std::int64_t end = 0;
  for (PackMember& member : members) {
    if (member.source == MemberSource::earlier) {
      // The member at `earlier` must come before this one, so that its offset is already set.
      member.offset = members[member.earlier].offset;
    } else {
      member.offset = end;
      end += member.size;
    }
  }
  return end;
}

}  // namespace bcd
