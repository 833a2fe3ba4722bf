// The files directly in the folder being packed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bcd {

struct FolderFile {
  std::string native_name;
  std::int64_t size = 0;
};

// Every regular file directly in `folder`. Nothing when the folder cannot be
// read or holds anything else (a subfolder, a link, a device): each such
// entry has been reported by name.
std::optional<std::vector<FolderFile>> read_folder(std::string_view folder);

}  // namespace bcd
