#include "extract/list_scan.h"

#include "platform/directory_search.h"

namespace bcd {
namespace {

// The search takes read-only files and directories along with plain files:
// a hidden or system file is passed over unless it is a directory.
bool search_yields(std::uint32_t attributes) {
  namespace attr = platform::attr;
  return (attributes & attr::directory) || !(attributes & (attr::hidden | attr::system));
}

}  // namespace

std::vector<std::string> list_files_in(std::string_view source_dir) {
  std::vector<std::string> names;
  for (platform::DirEntry& entry : platform::find_list_files(source_dir)) {
    if (!search_yields(entry.attributes)) continue;
    if (entry.attributes == platform::attr::directory) continue;
    names.push_back(std::move(entry.name));
  }
  return names;
}

}  // namespace bcd
