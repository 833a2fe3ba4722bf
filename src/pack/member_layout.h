// Where template mode finds a record's file in FOLDER.
//
// A record `bg\a.bmp` is FOLDER/bg/a.bmp when FOLDER is laid out in folders
// (one subfolder per folder part of the names) and FOLDER/a.bmp when it is
// flat, as bcdunpack extracts it. One pack takes one layout, decided from
// the files FOLDER holds for the records that have a folder part.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/folder_contents.h"
#include "pack/pack_plan.h"

namespace bcd {

enum class Layout { flat, folders };

// The key a record's file has in that layout; none when no file of FOLDER
// can be the record's (a folder part with "..", for one).
std::optional<std::string> record_key(const TemplateRecord& record, Layout layout);

// The key of a file of FOLDER in that layout; none when the layout has no
// place for it (a file in a subfolder of a flat FOLDER).
std::optional<std::string> file_key(const FolderFile& file, Layout layout);

// The layout of FOLDER for these records, said in a line. Nothing when FOLDER
// holds the files of such records both ways: each of them has been named.
std::optional<Layout> choose_layout(std::string_view folder,
                                    const std::vector<TemplateRecord>& records,
                                    const std::vector<FolderFile>& files);

}  // namespace bcd
