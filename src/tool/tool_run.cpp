#include "tool/tool_run.h"

#include "common/messages.h"
#include "common/print.h"
#include "game/list_files.h"
#include "game/recovery.h"
#include "lang/catalog.h"
#include "pack/pack_command.h"
#include "patch/patch_apply.h"
#include "patch/patch_create.h"
#include "patch/patch_show.h"
#include "path/path_split.h"
#include "platform/console.h"
#include "platform/name_forms.h"
#include "platform/process.h"
#include "tool/cat_action.h"
#include "tool/command_line.h"
#include "tool/diff_command.h"
#include "tool/extract_action.h"
#include "tool/extract_tally.h"
#include "tool/json_listing.h"
#include "tool/list_action.h"
#include "tool/run_language.h"
#include "tool/test_action.h"

namespace bcd::tool {
namespace {

void report_unmatched(const ToolCommand& line, const PatternMatcher& matcher, RunStatus& status) {
  for (std::size_t index : matcher.unmatched()) {
    print_diagnostic(msg::kToolNoMatch, {native(line.patterns[index])});
    status.fail();
  }
}

// What the listing or the member lines went to is gone for another reason
// than its reader quitting: what was asked for did not arrive.
void check_output(RunStatus& status) {
  platform::console_flush();
  if (!platform::output_write_failed()) return;
  print_diagnostic(msg::kToolOutputFailed);
  status.fail();
}

std::vector<std::optional<std::string>> shift_jis_forms(const std::vector<std::string>& texts) {
  std::vector<std::optional<std::string>> forms;
  for (const std::string& text : texts) forms.push_back(platform::shift_jis_form(text));
  return forms;
}

// The members' bytes and nothing else on standard output; a name that no
// list of PATH has is a failure that names it.
int run_cat(const ToolCommand& line) {
  RunStatus status;
  PatternMatcher every_record({});
  MemberOutput output(shift_jis_forms(line.members), line.text, status);
  walk(line.paths, output, every_record, status);
  for (std::size_t index : output.missing()) {
    print_diagnostic(msg::kToolNoMatch, {native(line.members[index])});
    status.fail();
  }
  check_output(status);
  if (!line.quiet) print_summary(status);
  return status.exit_status();
}

int run_walk(const ToolCommand& line) {
  RunStatus status;
  PatternMatcher matcher(shift_jis_forms(line.patterns));
  if (line.command == Command::extract) {
    std::optional<ProgressLine> progress;
    if (!line.quiet && ProgressLine::wanted()) {
      Totals totals = tally(line.paths, matcher);
      progress.emplace(totals.members, totals.bytes);
    }
    if (line.extract.text) status.texts = 0;
    Extraction extraction(line.extract, status, inputs_of(line.paths),
                          progress ? &*progress : nullptr);
    walk(line.paths, extraction, matcher, status);
    progress.reset();
  } else if (line.command == Command::test) {
    ArchiveTest test(status);
    walk(line.paths, test, matcher, status);
  } else if (line.json) {
    JsonListing listing(status, line.list_text, line.hash);
    walk(line.paths, listing, matcher, status);
  } else {
    TextListing listing(status, line.hash);
    walk(line.paths, listing, matcher, status);
  }
  report_unmatched(line, matcher, status);
  check_output(status);
  if (!line.quiet) print_summary(status);
  return status.exit_status();
}

// Each folder settled in turn; 2 when one of them could not be.
int run_recover(const ToolCommand& line) {
  RunStatus status;
  for (const std::string& path : line.paths) {
    if (!game::settled(game::recover_folder(path))) status.fail();
  }
  check_output(status);
  return status.exit_status();
}

// The commands that compare games and carry patches: not walks over lists.
bool run_patch_or_diff(const ToolCommand& line, int& status) {
  const std::vector<std::string>& operands = line.operands;
  set_quiet_notices(line.quiet);
  switch (line.command) {
    case Command::diff:
      status = run_diff(operands[0], operands[1], line.json);
      break;
    case Command::patch_create:
      status = patch::create_patch(line.patch_out, operands[0], operands[1], line.text);
      break;
    case Command::patch_show:
      status = patch::show_patch(operands[0], line.json);
      break;
    case Command::patch_apply:
      status = patch::apply_patch(operands[0], operands[1], line.dry_run);
      break;
    case Command::patch_undo:
      status = patch::undo_patch(operands[0], operands[1]);
      break;
    default:
      return false;
  }
  RunStatus output;
  check_output(output);
  // diff's 1 says the games differ: lines that never arrived are trouble.
  if (output.exit_status() != 0 && status < output.exit_status()) status = output.exit_status();
  return true;
}

// A patch file as the only argument: what dropping it on bcdtool in
// Explorer gives. It is applied to the folder it lies in, the game folder a
// player was told to put it in.
bool is_dropped_patch(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') return false;
  constexpr std::string_view kSuffix = ".bcdpatch";
  const std::string& path = args[0];
  if (path.size() <= kSuffix.size()) return false;
  std::string end = path.substr(path.size() - kSuffix.size());
  for (char& c : end) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return end == kSuffix;
}

int run_command(const ToolCommand& line) {
  if (line.command == Command::pack) {
    set_quiet_notices(line.quiet);
    return pack_and_report(line.pack);
  }
  if (int status = 0; run_patch_or_diff(line, status)) return status;
  if (line.command == Command::recover) {
    set_quiet_notices(line.quiet);
    return run_recover(line);
  }
  if (line.command == Command::cat) return run_cat(line);
  return run_walk(line);
}

}  // namespace

int run_tool(std::string_view program_path, const std::vector<std::string>& args) {
  LanguageChoice language = choose_run_language(args);
  speak(language);
  if (is_dropped_patch(args)) {
    int status = patch::apply_patch(args[0], game::file_of_path(args[0]).source_dir, false);
    RunStatus output;
    check_output(output);
    return status != 0 ? status : output.exit_status();
  }
  ParsedLine parsed = parse_tool_arguments(args);
  if (language.unknown) {
    parsed.outcome = Parse::usage_error;
    parsed.text = lang::filled(lang::text(lang::key::tool_bad_language), {*language.unknown});
  }
  switch (parsed.outcome) {
    case Parse::done: {
      print_text("%s", {native(parsed.text)});
      RunStatus status;
      check_output(status);
      return status.exit_status();
    }
    case Parse::usage_error: {
      std::string title = path_title(program_path, platform::native_text_is_shift_jis());
      print_diagnostic(msg::kToolBadCommandLine, {native(parsed.text), native(title)});
      return 2;
    }
    case Parse::run:
      break;
  }
  int status = run_command(parsed.command);
  // A build script that runs with --strict stops on a warning, which is
  // otherwise no failure; a failure keeps its own status.
  if (status == 0 && parsed.command.strict && warnings_printed() > 0) return 1;
  return status;
}

}  // namespace bcd::tool
