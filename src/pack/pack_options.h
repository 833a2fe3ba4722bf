// bcdpack's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bcd {

struct PackOptions {
  std::string folder;               // FOLDER: the files to pack
  std::string out_dir = ".";        // -o DIR: where the list and archive go
  std::optional<std::string> list;  // -l/--list: the game's list file, the template
  bool add = false;                 // --add: files no record names become new records
  bool force = false;               // -f: existing targets are replaced
  bool dry_run = false;             // -n/--dry-run: checked and planned, nothing written
  // A replaced file is kept as NAME.orig unless --no-backup: a pack over a
  // game must never leave it without its only copy of a list or archive.
  bool backup = true;
  bool new_list = false;  // --new-list: folder mode may replace a list whose names it loses
  bool text = false;      // -t/--text: UTF-8 files of the game's texts go back to Shift_JIS
  // bcdtool's conventions: DIR is made with its parents when missing, as
  // extract makes its own (bcdpack wants it there), and a dry run that -f is
  // missing from shows its plan before it says the run would be refused.
  bool tool_conventions = false;
  bool quiet = false;  // bcdtool's -q: no member lines, as extract writes none
};

enum class PackCommand { pack, help, version, usage_error };

struct ParsedCommand {
  PackCommand command = PackCommand::usage_error;
  PackOptions options;
};

// Reads the arguments after the program name. Options may stand in any order
// before or after FOLDER; "--" ends them.
ParsedCommand parse_pack_arguments(const std::vector<std::string>& args);

}  // namespace bcd
