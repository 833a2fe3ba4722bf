// Whether a file may become a record of its own.
#pragma once

#include <string_view>

namespace bcd {

// Whether the game's reader and bcdunpack both take the record "[name]" for
// the file `native_name` whose Shift_JIS form is `name`: the name line fits
// in the reader's 125 bytes, holds no byte that ends or cuts a line, and
// bcdunpack extracts it under that very name.
bool is_packable_name(std::string_view name, std::string_view native_name);

// Whether the archive-name line `name` reads back whole and stays beside
// its list file.
bool is_packable_archive_name(std::string_view name);

// Whether the archive `name` lies in the list file's directory or in one
// folder right below it: no drive, no root, no "..".
bool archive_stays_beside_list(std::string_view name);

}  // namespace bcd
