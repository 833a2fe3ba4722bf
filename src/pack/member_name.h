// Whether a file may become a record of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bcd {

// Whether the game's reader and bcdunpack both take the record "[name]" for
// the file `native_name` whose Shift_JIS form is `name`: the name line fits
// in the reader's 125 bytes, holds no byte that ends or cuts a line, and
// bcdunpack extracts it under that very name.
bool is_packable_name(std::string_view name, std::string_view native_name);

// is_packable_name less the reading back, for names read back together.
bool follows_name_rules(std::string_view name, std::string_view native_name);

// Names that follow the name rules, read back together: bcdunpack reads
// them as the records of one list, one reader for a folder of files rather
// than one for each name.
class NamesReadBack {
 public:
  NamesReadBack();
  void add(std::string_view name);
  std::size_t size() const { return names_.size(); }
  // For each name added, whether bcdunpack reads it back as that very name.
  std::vector<bool> whole() const;

 private:
  std::string text_;  // the list: its head, then one record for each name
  struct Place {
    std::size_t offset;  // of the name in text_
    std::size_t length;
  };
  std::vector<Place> names_;
};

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
