// Whether a file may become a record of its own.
#pragma once

#include <string_view>

namespace bcd {

// Whether the game's reader and bcdunpack both take the record "[name]" for
// the file `native_name` whose Shift_JIS form is `name`: the name line fits
// in the reader's 125 bytes, holds no byte that ends or cuts a line, and
// bcdunpack extracts it under that very name.
bool is_packable_name(std::string_view name, std::string_view native_name);

// Whether the record name `name` (folder parts and all) fits the game's
// name line with its brackets.
bool fits_name_line(std::string_view name);

// Whether Windows stores a file of the Shift_JIS name `name` (one component)
// under that very name: none of the characters it refuses, no blank or dot at
// the end, no device name (CON, AUX, COM1...).
bool windows_takes_name(std::string_view name);

// A key two Shift_JIS names share when they differ only in letter case, as
// Windows tells them apart: ASCII and the full-width Latin, Greek and
// Cyrillic letters of Shift_JIS.
std::string letter_case_key(std::string_view name);

// Whether the archive-name line `name` reads back whole and stays beside
// its list file.
bool is_packable_archive_name(std::string_view name);

// Whether the archive `name` lies in the list file's directory or in one
// folder right below it: no drive, no root, no "..".
bool archive_stays_beside_list(std::string_view name);

}  // namespace bcd
