// bcdtool's command line: one subcommand per task, read with CLI11.
#pragma once

#include <string>
#include <vector>

#include "pack/pack_options.h"
#include "tool/extract_action.h"

namespace bcd::tool {

enum class Command {
  none,
  list,
  test,
  extract,
  cat,
  pack,
  recover,
  diff,
  patch_create,
  patch_show,
  patch_apply,
  patch_undo
};

struct ToolCommand {
  Command command = Command::none;
  bool json = false;                  // list --json
  bool list_text = false;             // list --json --text: mark the game's texts
  bool quiet = false;                 // -q: failures and warnings only
  bool strict = false;                // --strict: a warning makes the exit status 1
  std::vector<std::string> paths;     // recover's DIR...; the one PATH of the others
  std::string path;                   // list, test, extract and cat: the one PATH
  std::vector<std::string> patterns;  // list, test, extract: PATTERN...
  std::vector<std::string> members;   // cat: MEMBER...
  bool text = false;                  // cat --text, patch create --text
  bool overwrite = false;             // extract --overwrite
  bool skip_existing = false;         // extract --skip-existing
  bool hash = false;                  // list --hash
  bool dry_run = false;               // patch apply -n
  std::string patch_out;              // patch create -o
  std::vector<std::string> operands;  // diff A B; patch's PATCH, GAME, ORIGINAL, MODIFIED
  ExtractOptions extract;
  PackOptions pack;
};

enum class Parse { run, done, usage_error };

struct ParsedLine {
  Parse outcome = Parse::usage_error;
  ToolCommand command;
  std::string text;  // the help or version text (done), or what was wrong (usage_error)
};

// Reads the arguments after the program name.
ParsedLine parse_tool_arguments(const std::vector<std::string>& args);

}  // namespace bcd::tool
