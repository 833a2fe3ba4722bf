#include "pack/new_records.h"

#include <algorithm>

#include "common/messages.h"
#include "common/print.h"
#include "pack/member_name.h"
#include "platform/name_forms.h"

namespace bcd {

std::optional<std::vector<PackMember>> new_members(std::string_view folder,
                                                   const std::vector<FolderFile>& files) {
  std::vector<PackMember> members;
  bool refused = false;
  for (const FolderFile& file : files) {
    std::optional<std::string> name = platform::shift_jis_form(file.native_name);
    if (!name || !is_packable_name(*name, file.native_name)) {
      print(msg::kUnusableName, {{native(folder), native("\\"), native(file.native_name)}});
      refused = true;
      continue;
    }
    PackMember member;
    member.name = std::move(*name);
    member.native_name = file.native_name;
    member.size = file.size;
    members.push_back(std::move(member));
  }
  if (refused) return std::nullopt;
  // std::string compares its bytes as unsigned char: Shift_JIS byte order.
  std::sort(members.begin(), members.end(),
            [](const PackMember& a, const PackMember& b) { return a.name < b.name; });
  return members;
}

}  // namespace bcd
