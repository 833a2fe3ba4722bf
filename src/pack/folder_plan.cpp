/*
 * Builds the folder-mode plan: the folder's own name names both the list and the archive, and
 * every file read from the folder becomes a new member.
 */
#include "pack/folder_plan.h"

#include "common/messages.h"
#include "common/print.h"
#include "pack/member_name.h"
#include "pack/new_records.h"
#include "path/path_split.h"
#include "platform/folder.h"
#include "platform/name_forms.h"

namespace bcd {

std::optional<PackPlan> plan_folder(const PackOptions& options,
                                    const std::vector<FolderFile>& files) {
  std::optional<std::string> own_name = platform::folder_own_name(options.folder);
  std::optional<std::string> title;
  if (own_name) title = platform::shift_jis_form(*own_name);
  // The title is tested with ".bcd" added, since that exact text becomes the archive-name line;
  // without a Shift_JIS form the folder's native name is reported.
  if (!title || !is_packable_archive_name(*title + ".bcd") ||
      !is_single_component(*title + ".bcd")) {
    print_diagnostic(msg::kUnusableName, {native(own_name ? *own_name : options.folder)});
    return std::nullopt;
  }
  std::optional<std::vector<PackMember>> members = new_members(options.folder, files);
  if (!members) return std::nullopt;
  PackPlan plan;
  // The list is named after the native folder name, while the archive name written inside it is
  // the Shift_JIS title.
  plan.list_name = *own_name + ".bcl";
  plan.archive_name = *title + ".bcd";
  plan.members = std::move(*members);
  return plan;
}

}  // namespace bcd
