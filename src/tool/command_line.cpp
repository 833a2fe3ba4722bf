#include "tool/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "pack/pack_cli.h"

#ifndef BCD_VERSION
#error "BCD_VERSION: the project's version, set by the build"
#endif

namespace bcd::tool {
namespace {

void add_paths(CLI::App& command, ToolCommand& line, const char* what) {
  command.add_option("PATH", line.paths, what)->required();
}

void add_extract(CLI::App& app, ToolCommand& line) {
  CLI::App* extract = app.add_subcommand("extract", "Extract members, with their folders");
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
  extract->add_option("PATH", line.extract_path, "A game directory or a list file")->required();
  extract->add_option("PATTERN", line.patterns, "Extract only the members that match");
  extract->callback([&line] { line.command = Command::extract; });
}

void add_commands(CLI::App& app, ToolCommand& line) {
  CLI::App* list = app.add_subcommand("list", "List the members of each list file");
  list->add_flag("--json", line.json, "JSON Lines, one object per member");
  add_paths(*list, line, "Game directories or list files");
  list->callback([&line] { line.command = Command::list; });

  CLI::App* test = app.add_subcommand("test", "Check list files against their archives");
  add_paths(*test, line, "Game directories or list files");
  test->callback([&line] { line.command = Command::test; });

  add_extract(app, line);

  CLI::App* pack = app.add_subcommand("pack", "Pack a folder into a list file and archive");
  add_pack_options(*pack, line.pack);
  pack->callback([&line] { line.command = Command::pack; });

  // -q before or after the command.
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    command->fallthrough();
  }
}

}  // namespace

ParsedLine parse_tool_arguments(const std::vector<std::string>& args) {
  ParsedLine parsed;
  ToolCommand& line = parsed.command;
  CLI::App app("Look inside, check, extract and pack the .bcd archives of the games", "bcdtool");
  app.set_version_flag("--version", "bcdtool " BCD_VERSION);
  app.add_flag("-q,--quiet", line.quiet, "Print only failures and warnings");
  app.require_subcommand(1);
  add_commands(app, line);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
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
    std::replace(parsed.text.begin(), parsed.text.end(), '\n', ' ');  // one line
    return parsed;
  }
  if (line.command == Command::pack && !pack_options_complete(line.pack)) {
    parsed.text = "pack: FOLDER and every option's value must be given, --add needs --list";
    return parsed;
  }
  line.extract.quiet = line.quiet;
  if (line.command == Command::extract) line.paths = {line.extract_path};
  if (line.overwrite) line.extract.existing = Existing::overwrite;
  if (line.skip_existing) line.extract.existing = Existing::skip;
  parsed.outcome = Parse::run;
  return parsed;
}

}  // namespace bcd::tool
