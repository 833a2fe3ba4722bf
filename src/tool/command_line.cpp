#include "tool/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <utility>

#include "lang/catalog.h"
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

std::string tr(std::size_t key) {
  return std::string(lang::text(key));
}

// The parser's own words in the run's language: its labels, and the
// descriptions that it and bcdpack's options bring.
void speak_in_help(CLI::App& app, CLI::Formatter& formatter) {
  namespace key = lang::key;
  formatter.label("Usage", tr(key::label_usage));
  formatter.label("OPTIONS", tr(key::label_options));
  formatter.label("SUBCOMMAND", tr(key::label_subcommand));
  formatter.label("Positionals", tr(key::label_positionals));
  formatter.label("REQUIRED", tr(key::label_required));
  formatter.label("Excludes", tr(key::label_excludes));
  formatter.label("Needs", tr(key::label_needs));
  app.option_defaults()->group(tr(key::label_option_group));
  app.group(tr(key::label_command_group));
  app.set_help_flag("-h,--help", tr(key::help_help));
}

void describe_pack_options(CLI::App& pack) {
  namespace key = lang::key;
  const std::pair<const char*, std::size_t> descriptions[] = {
      {"-f", key::help_pack_force},        {"-o", key::help_pack_out},
      {"--list", key::help_pack_list},     {"--add", key::help_pack_add},
      {"--backup", key::help_pack_backup}, {"--new-list", key::help_pack_new_list},
      {"--text", key::help_pack_text},     {"--dry-run", key::help_pack_dry_run},
      {"FOLDER", key::help_pack_folder},
  };
  for (const auto& [name, description] : descriptions) {
    if (CLI::Option* option = pack.get_option_no_throw(name)) option->description(tr(description));
  }
}

// One PATH, then the patterns that choose members, as tar and unzip take
// them.
void add_path_and_patterns(CLI::App& command, ToolCommand& line, std::size_t what) {
  command.add_option("PATH", line.path, tr(lang::key::help_path))->required();
  command.add_option("PATTERN", line.patterns, tr(what));
  keep_double_dash(command);
}

void add_extract(CLI::App& app, ToolCommand& line) {
  CLI::App* extract = app.add_subcommand("extract", tr(lang::key::help_extract));
  extract->alias("x");
  ExtractOptions& options = line.extract;
  extract->add_option("-o,--out", options.out_dir, tr(lang::key::help_out))
      ->type_name("DIR")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  CLI::Option* overwrite =
      extract->add_flag("--overwrite", line.overwrite, tr(lang::key::help_overwrite));
  CLI::Option* skip =
      extract->add_flag("--skip-existing", line.skip_existing, tr(lang::key::help_skip_existing));
  overwrite->excludes(skip);
  extract->add_flag("--flat", options.flat, tr(lang::key::help_flat));
  extract->add_flag("-t,--text", options.text, tr(lang::key::help_text));
  add_path_and_patterns(*extract, line, lang::key::help_patterns);
  extract->callback([&line] { line.command = Command::extract; });
}

// Operands that must all be given, in order.
void add_operands(CLI::App& command, ToolCommand& line, const char* name, std::size_t what,
                  std::size_t count) {
  command.add_option(name, line.operands, tr(what))->required()->expected(static_cast<int>(count));
  keep_double_dash(command);
}

void add_diff_and_patch(CLI::App& app, ToolCommand& line) {
  CLI::App* diff = app.add_subcommand("diff", tr(lang::key::help_diff));
  diff->add_flag("--json", line.json, tr(lang::key::help_diff_json));
  add_operands(*diff, line, "A-B", lang::key::help_diff_operands, 2);
  diff->callback([&line] { line.command = Command::diff; });

  CLI::App* patch = app.add_subcommand("patch", tr(lang::key::help_patch));
  patch->require_subcommand(1);
  CLI::App* create = patch->add_subcommand("create", tr(lang::key::help_patch_create));
  create->add_option("-o,--out", line.patch_out, tr(lang::key::help_patch_out))
      ->type_name("PATCH")
      ->required();
  create->add_flag("-t,--text", line.text, tr(lang::key::help_patch_text));
  add_operands(*create, line, "ORIGINAL-MODIFIED", lang::key::help_patch_games, 2);
  create->callback([&line] { line.command = Command::patch_create; });
  CLI::App* show = patch->add_subcommand("show", tr(lang::key::help_patch_show));
  show->add_flag("--json", line.json, tr(lang::key::help_patch_json));
  add_operands(*show, line, "PATCH", lang::key::help_patch_file, 1);
  show->callback([&line] { line.command = Command::patch_show; });
  CLI::App* apply = patch->add_subcommand("apply", tr(lang::key::help_patch_apply));
  apply->add_flag("-n,--dry-run", line.dry_run, tr(lang::key::help_patch_dry_run));
  add_operands(*apply, line, "PATCH-GAME", lang::key::help_patch_and_game, 2);
  apply->callback([&line] { line.command = Command::patch_apply; });
  CLI::App* undo = patch->add_subcommand("undo", tr(lang::key::help_patch_undo));
  add_operands(*undo, line, "PATCH-GAME", lang::key::help_patch_and_game, 2);
  undo->callback([&line] { line.command = Command::patch_undo; });
  for (CLI::App* command : patch->get_subcommands([](CLI::App*) { return true; })) {
    command->fallthrough();
    if (CLI::Option* help = command->get_help_ptr()) {
      help->group(app.option_defaults()->get_group());
    }
  }
}

void add_commands(CLI::App& app, ToolCommand& line) {
  CLI::App* list = app.add_subcommand("list", tr(lang::key::help_list));
  list->alias("l");
  CLI::Option* json = list->add_flag("--json", line.json, tr(lang::key::help_json));
  list->add_flag("-t,--text", line.list_text, tr(lang::key::help_list_text))->needs(json);
  list->add_flag("--hash", line.hash, tr(lang::key::help_hash));
  add_path_and_patterns(*list, line, lang::key::help_list_patterns);
  list->callback([&line] { line.command = Command::list; });

  CLI::App* test = app.add_subcommand("test", tr(lang::key::help_test));
  test->alias("t");
  add_path_and_patterns(*test, line, lang::key::help_test_patterns);
  test->callback([&line] { line.command = Command::test; });

  add_extract(app, line);

  CLI::App* cat = app.add_subcommand("cat", tr(lang::key::help_cat));
  cat->add_flag("-t,--text", line.text, tr(lang::key::help_cat_text));
  cat->add_option("PATH", line.path, tr(lang::key::help_path))->required();
  cat->add_option("MEMBER", line.members, tr(lang::key::help_members))->required();
  keep_double_dash(*cat);
  cat->callback([&line] { line.command = Command::cat; });

  CLI::App* recover = app.add_subcommand("recover", tr(lang::key::help_recover));
  recover->add_option("DIR", line.paths, tr(lang::key::help_game_dirs))->required();
  keep_double_dash(*recover);
  recover->callback([&line] { line.command = Command::recover; });

  CLI::App* pack = app.add_subcommand("pack", tr(lang::key::help_pack));
  add_pack_options(*pack, line.pack);
  describe_pack_options(*pack);
  pack->callback([&line] { line.command = Command::pack; });

  add_diff_and_patch(app, line);

  // -q and --strict before or after the command. A command's -h came from
  // the parser before the group of options had its name in the run's
  // language.
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    command->fallthrough();
    if (CLI::Option* help = command->get_help_ptr()) {
      help->group(app.option_defaults()->get_group());
    }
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
  if (std::optional<std::string> near = nearest_command(*verb, names)) {
    return lang::filled(lang::text(lang::key::tool_unknown_command_near), {*verb, *near});
  }
  return lang::filled(lang::text(lang::key::tool_unknown_command), {*verb});
}

}  // namespace

ParsedLine parse_tool_arguments(const std::vector<std::string>& args) {
  ParsedLine parsed;
  ToolCommand& line = parsed.command;
  CLI::App app(tr(lang::key::help_about), "bcdtool");
  // Options start with '-' on Windows too: "/ev" is a pattern anchored at the
  // archive's folder, and "/" starts a path, never an option. Set before the
  // verbs are added, which take it over.
  app.allow_windows_style_options(false);
  auto formatter = std::make_shared<HelpWithoutHidden>();
  app.formatter(formatter);
  speak_in_help(app, *formatter);
  app.set_version_flag("--version", std::string("bcdtool " BCD_VERSION),
                       tr(lang::key::help_version));
  app.add_flag("-q,--quiet", line.quiet, tr(lang::key::help_quiet));
  app.add_flag("--strict", line.strict, tr(lang::key::help_strict));
  // Read before the parse (tool/run_language.h); here for the help and so
  // that the parser takes it.
  std::string language;
  // The last one counts, as it does where the run's language is chosen.
  app.add_option("--lang", language, tr(lang::key::help_lang))
      ->type_name("en|ja")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.require_subcommand(1);
  app.footer(tr(lang::key::help_exit_status));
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
    parsed.text = lang::translated(error.what(), "cli.");
    bracketed.restore(parsed.text);
    std::replace(parsed.text.begin(), parsed.text.end(), '\n', ' ');  // one line
    return parsed;
  }
  restore_values(line, bracketed);
  if (line.command == Command::pack && !pack_options_complete(line.pack)) {
    parsed.text = tr(lang::key::tool_pack_incomplete);
    return parsed;
  }
  if (line.command == Command::extract && line.extract.out_dir.empty()) {
    parsed.text = tr(lang::key::tool_out_empty);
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
