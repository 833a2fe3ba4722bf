#include "pack/new_records.h"

#include <algorithm>

#include "common/messages.h"
#include "common/print.h"
#include "pack/member_name.h"
#include "platform/name_forms.h"

namespace bcd {

std::optional<std::vector<PackMember>> new_members(std::string_view folder,
                                                   const std::vector<FolderFile>& files) {
  // Named first and sorted as names: a member is far larger than its name.
  std::vector<std::pair<std::string, const FolderFile*>> named;
  named.reserve(files.size());
  bool refused = false;
  for (const FolderFile& file : files) {
    std::optional<std::string> name = platform::shift_jis_form(file.native_name);
    if (!name || !is_packable_name(*name, file.native_name)) {
      print_diagnostic(msg::kUnusableName,
                       {{native(folder), native("\\"), native(file.native_name)}});
      refused = true;
      continue;
    }
    named.emplace_back(std::move(*name), &file);
  }
  if (refused) return std::nullopt;
  // std::string compares its bytes as unsigned char: Shift_JIS byte order.
  std::sort(named.begin(), named.end());
  std::vector<PackMember> members(named.size());
  for (std::size_t i = 0; i < named.size(); ++i) {
    members[i].name = std::move(named[i].first);
    members[i].native_name = named[i].second->native_name;
    members[i].size = named[i].second->size;
  }
  return members;
}

}  // namespace bcd
