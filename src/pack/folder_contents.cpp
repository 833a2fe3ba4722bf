#include "pack/folder_contents.h"

#include "common/messages.h"
#include "common/print.h"
#include "platform/folder.h"

namespace bcd {

std::optional<std::vector<FolderFile>> read_folder(std::string_view folder) {
  std::optional<std::vector<platform::FolderEntry>> entries = platform::list_folder(folder);
  if (!entries) {
    print_diagnostic(msg::kNoDirectory, {native(folder)});
    return std::nullopt;
  }
  std::vector<FolderFile> files;
  bool refused = false;
  for (const platform::FolderEntry& entry : *entries) {
    if (entry.kind != platform::EntryKind::regular) {
      print_diagnostic(msg::kNotRegularFile, {{native(folder), native("\\"), native(entry.name)}});
      refused = true;
      continue;
    }
    files.push_back({entry.name, entry.size});
  }
  if (refused) return std::nullopt;
  return files;
}

}  // namespace bcd
