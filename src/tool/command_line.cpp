#include "tool/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <utility>

#include "pack/pack_cli.h"
#include "tool/nearest_command.h"

#ifndef BCD_VERSION
#error "BCD_VERSION: the project's version, set by the build"
#endif

namespace bcd::tool {
namespace {

// CLI11 hands a "--" back to the parent command once a command's operands
// have their fewest values, and the parent then refuses what follows
// (`list a -- b`). A hidden operand that never gets a value, after one that
// takes them all, keeps "--" in the command.
void keep_double_dash(CLI::App& command) {
  command.add_option("MORE", [](const CLI::results_t&) { return true; })->expected(1)->group("");
}

// The help of each command, without the hidden operand that CLI11 would
// show as "[]" on its usage line.
class HelpWithoutHidden : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::string usage = CLI::Formatter::make_usage(app, std::move(name));
    std::size_t hidden = usage.find(" []");
    if (hidden != std::string::npos) usage.erase(hidden, 3);
    return usage;
  }
};

// One PATH, then the patterns that choose members, as tar and unzip take
// them.
void add_path_and_patterns(CLI::App& command, ToolCommand& line, const char* what) {
  command.add_option("PATH", line.path, "A game directory or a list file")->required();
  command.add_option("PATTERN", line.patterns, what);
  keep_double_dash(command);
}

void add_extract(CLI::App& app, ToolCommand& line) {
  CLI::App* extract = app.add_subcommand("extract", "Extract members, with their folders");
  extract->alias("x");
  ExtractOptions& options = line.extract;
  extract->add_option("-o,--out", options.out_dir, "Write into DIR (made when missing)")
      ->type_name("DIR")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  CLI::Option* overwrite =
      extract->add_flag("--overwrite", line.overwrite, "Replace files that are there");
  CLI::Option* skip =
      extract->add_flag("--skip-existing", line.skip_existing, "Keep files that are there");
  overwrite->excludes(skip);
  extract->add_flag("--flat", options.flat, "Drop the folder part of names, as bcdunpack does");
  extract->add_flag("-t,--text", options.text,
                    "Write the game's Shift_JIS texts as UTF-8, other members as they are");
  add_path_and_patterns(*extract, line, "Extract only the members that match");
  extract->callback([&line] { line.command = Command::extract; });
}

// Operands that must all be given, in order.
void add_operands(CLI::App& command, ToolCommand& line, const char* name, const char* what,
                  std::size_t count) {
  command.add_option(name, line.operands, what)->required()->expected(static_cast<int>(count));
  keep_double_dash(command);
}

void add_diff_and_patch(CLI::App& app, ToolCommand& line) {
  CLI::App* diff = app.add_subcommand("diff", "Name the members two games or list files differ in");
  diff->add_flag("--json", line.json, "JSON Lines, one object per difference");
  add_operands(*diff, line, "A-B", "Two game directories or two list files", 2);
  diff->callback([&line] { line.command = Command::diff; });

  CLI::App* patch = app.add_subcommand("patch", "Make, show, apply and undo a patch file");
  patch->require_subcommand(1);
  CLI::App* create = patch->add_subcommand("create", "Make a patch from ORIGINAL to MODIFIED");
  create->add_option("-o,--out", line.patch_out, "The patch file to write")
      ->type_name("PATCH")
      ->required();
  create->add_flag("-t,--text", line.text,
                   "Files extract --text wrote go back to Shift_JIS, as pack --text does");
  add_operands(*create, line, "ORIGINAL-MODIFIED",
               "The game as shipped, and the game after packing or a folder of changed files "
               "as extract lays them out",
               2);
  create->callback([&line] { line.command = Command::patch_create; });
  CLI::App* show = patch->add_subcommand("show", "What a patch changes, and for which edition");
  show->add_flag("--json", line.json, "JSON Lines");
  add_operands(*show, line, "PATCH", "A .bcdpatch file", 1);
  show->callback([&line] { line.command = Command::patch_show; });
  CLI::App* apply = patch->add_subcommand("apply", "Apply a patch to a game, all or nothing");
  apply->add_flag("-n,--dry-run", line.dry_run, "Check everything and show the plan only");
  add_operands(*apply, line, "PATCH-GAME", "The patch file and the game directory", 2);
  apply->callback([&line] { line.command = Command::patch_apply; });
  CLI::App* undo = patch->add_subcommand("undo", "Put back what an apply of the patch replaced");
  add_operands(*undo, line, "PATCH-GAME", "The patch file and the game directory", 2);
  undo->callback([&line] { line.command = Command::patch_undo; });
  for (CLI::App* command : patch->get_subcommands([](CLI::App*) { return true; })) {
    command->fallthrough();
  }
}

void add_commands(CLI::App& app, ToolCommand& line) {
  CLI::App* list = app.add_subcommand("list", "List the members of each list file");
  list->alias("l");
  CLI::Option* json = list->add_flag("--json", line.json, "JSON Lines, one object per member");
  list->add_flag("-t,--text", line.list_text,
                 "With --json: say of each member whether it is one of the game's texts "
                 "(reads the archives)")
      ->needs(json);
  list->add_flag("--hash", line.hash, "Each member's SHA-256, read from the archives");
  add_path_and_patterns(*list, line, "List only the members that match");
  list->callback([&line] { line.command = Command::list; });

  CLI::App* test = app.add_subcommand("test", "Check list files against their archives");
  test->alias("t");
  add_path_and_patterns(*test, line, "Check only the members that match");
  test->callback([&line] { line.command = Command::test; });

  add_extract(app, line);

  CLI::App* cat = app.add_subcommand("cat", "Write members' bytes to standard output");
  cat->add_flag("-t,--text", line.text,
                "The game's Shift_JIS texts as UTF-8, other members as they are");
  cat->add_option("PATH", line.path, "A game directory or a list file")->required();
  cat->add_option("MEMBER", line.members, "Members' names, as list shows them")->required();
  keep_double_dash(*cat);
  cat->callback([&line] { line.command = Command::cat; });

  CLI::App* recover =
      app.add_subcommand("recover", "Finish or undo a change that a kill or power cut stopped");
  recover->add_option("DIR", line.paths, "Game directories")->required();
  keep_double_dash(*recover);
  recover->callback([&line] { line.command = Command::recover; });

  CLI::App* pack = app.add_subcommand("pack", "Pack a folder into a list file and archive");
  add_pack_options(*pack, line.pack);
  pack->callback([&line] { line.command = Command::pack; });

  add_diff_and_patch(app, line);

  // -q and --strict before or after the command.
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    command->fallthrough();
  }
}

// CLI11 reads an operand written "[a,b]" as the values a and b, and "[]" as
// none (`extract game '[]'` would extract everything). Such arguments go
// through the parser as stand-ins and come back as typed.
class BracketedArguments {
 public:
  explicit BracketedArguments(std::vector<std::string>& args) {
    for (std::string& arg : args) {
      bool bracketed = arg.size() >= 2 && arg.front() == '[' && arg.back() == ']';
      if (!bracketed && !arg.starts_with(kMark)) continue;  // a mark typed is kept too
      std::string stand_in = std::string(kMark) + std::to_string(typed_.size()) + kMark;
      typed_.push_back(std::exchange(arg, std::move(stand_in)));
    }
  }

  // `text` with every stand-in in it as typed.
  void restore(std::string& text) const {
    for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at)) {
      std::size_t end = text.find(kMark, at + 1);
      if (end == std::string::npos) return;
      const std::string& typed = typed_[std::stoul(text.substr(at + 1, end - at - 1))];
      text.replace(at, end + 1 - at, typed);
      at += typed.size();
    }
  }

 private:
  static constexpr char kMark[] = "\x1F";
  std::vector<std::string> typed_;
};

// Every value the command line gives, as typed.
void restore_values(ToolCommand& line, const BracketedArguments& bracketed) {
  for (std::string& path : line.paths) bracketed.restore(path);
  for (std::string& pattern : line.patterns) bracketed.restore(pattern);
  for (std::string& member : line.members) bracketed.restore(member);
  bracketed.restore(line.path);
  bracketed.restore(line.extract.out_dir);
  bracketed.restore(line.pack.folder);
  bracketed.restore(line.pack.out_dir);
  if (line.pack.list) bracketed.restore(*line.pack.list);
  for (std::string& operand : line.operands) bracketed.restore(operand);
  bracketed.restore(line.patch_out);
}

// The verb, when it names no command: the first argument that is no option
// of bcdtool itself, nor the value of one. CLI11 would call it an argument not
// expected, or say that a command is required.
std::optional<std::string> unknown_command(const CLI::App& app,
                                           const std::vector<std::string>& args) {
  auto verb = args.begin();
  for (; verb != args.end() && verb->starts_with('-'); ++verb) {
    // An option of bcdtool's that takes a value in the next argument.
    if (verb->find('=') != std::string::npos) continue;
    const CLI::Option* option = app.get_option_no_throw(*verb);
    if (option && option->get_items_expected_min() > 0 && verb + 1 != args.end()) ++verb;
  }
  if (verb == args.end()) return std::nullopt;
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (command->check_name(*verb)) return std::nullopt;
    names.push_back(command->get_name());
  }
  std::string text = "unknown command '" + *verb + "'";
  if (std::optional<std::string> near = nearest_command(*verb, names)) {
    text += "; did you mean '" + *near + "'?";
  }
  return text;
}

}  // namespace

ParsedLine parse_tool_arguments(const std::vector<std::string>& args) {
  ParsedLine parsed;
  ToolCommand& line = parsed.command;
  CLI::App app("Look inside, check, extract and pack the .bcd archives of the games", "bcdtool");
  // Options start with '-' on Windows too: "/ev" is a pattern anchored at the
  // archive's folder, and "/" starts a path, never an option. Set before the
  // verbs are added, which take it over.
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", "bcdtool " BCD_VERSION);
  app.add_flag("-q,--quiet", line.quiet, "Print only failures and warnings");
  app.add_flag("--strict", line.strict, "End with status 1 after a warning");
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 all was done; 1 warnings, with --strict; 2 a failure, a problem found\n"
      "or a wrong command line.");
  app.formatter(std::make_shared<HelpWithoutHidden>());
  add_commands(app, line);
  // "--" before the verb ends bcdtool's own options: CLI11 reads what
  // follows, and says what is wrong with it.
  auto end_of_options = std::find(args.begin(), args.end(), "--");
  if (std::optional<std::string> unknown =
          unknown_command(app, std::vector<std::string>(args.begin(), end_of_options))) {
    parsed.text = *unknown;
    return parsed;
  }
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  BracketedArguments bracketed(reversed);
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    parsed.outcome = Parse::done;
    parsed.text = app.help();
    return parsed;
  } catch (const CLI::CallForVersion&) {
    parsed.outcome = Parse::done;
    parsed.text = app.version() + "\n";
    return parsed;
  } catch (const CLI::ParseError& error) {
    parsed.text = error.what();
    bracketed.restore(parsed.text);
    std::replace(parsed.text.begin(), parsed.text.end(), '\n', ' ');  // one line
    return parsed;
  }
  restore_values(line, bracketed);
  if (line.command == Command::pack && !pack_options_complete(line.pack)) {
    parsed.text =
        "pack: FOLDER and every option's value must be given, --add and --text need --list";
    return parsed;
  }
  if (line.command == Command::extract && line.extract.out_dir.empty()) {
    parsed.text = "extract: --out needs a folder";
    return parsed;
  }
  line.extract.quiet = line.quiet;
  line.pack.tool_conventions = true;
  line.pack.quiet = line.quiet;
  if (line.command != Command::recover) line.paths = {line.path};
  if (line.overwrite) line.extract.existing = Existing::overwrite;
  if (line.skip_existing) line.extract.existing = Existing::skip;
  parsed.outcome = Parse::run;
  return parsed;
}

}  // namespace bcd::tool
