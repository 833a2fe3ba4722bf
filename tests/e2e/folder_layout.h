// A list file and its archive extracted in folders, as bcdtool extract lays
// them out (`bg\a.bmp` becomes bg/a.bmp), for the cases that pack such a
// folder back: the model the property test holds bcdtool extract to.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Relative path (UTF-8, slashes) -> content. Records are read as bcdunpack
// reads them; a record whose name climbs, has an empty part or no UTF-8 form,
// or would put a file where a folder is (or the other way round) is left
// out; of several records of one path, the first is kept.
struct FolderExtraction {
  std::map<std::string, std::string> files;
  std::set<std::string> shared;  // the paths that several records write
  // No record was left out: each was written, or pointed at the same bytes
  // (offset and size) as the record that wrote its path, so that it is the
  // same file. The run then ends with status 0.
  bool clean = true;
};

FolderExtraction extract_in_folders(std::string_view list, std::string_view archive);

// Several lists over one archive, read in this order by one run.
FolderExtraction extract_in_folders(const std::vector<std::string_view>& lists,
                                    std::string_view archive);

}  // namespace e2e
