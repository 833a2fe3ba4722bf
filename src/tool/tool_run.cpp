#include "tool/tool_run.h"

#include "common/messages.h"
#include "common/print.h"
#include "game/recovery.h"
#include "lang/catalog.h"
#include "pack/pack_command.h"
#include "path/path_split.h"
#include "platform/console.h"
#include "platform/name_forms.h"
#include "platform/process.h"
#include "tool/command_line.h"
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

int run_walk(const ToolCommand& line) {
  RunStatus status;
  if (line.command == Command::extract) {
    std::vector<std::optional<std::string>> patterns;
    for (const std::string& pattern : line.patterns) {
      patterns.push_back(platform::shift_jis_form(pattern));
    }
    PatternMatcher matcher(std::move(patterns));
    std::optional<ProgressLine> progress;
    if (!line.quiet && ProgressLine::wanted()) {
      Totals totals = tally(line.paths, matcher);
      progress.emplace(totals.members, totals.bytes);
    }
    if (line.extract.text) status.texts = 0;
    Extraction extraction(line.extract, matcher, status, inputs_of(line.paths),
                          progress ? &*progress : nullptr);
    walk(line.paths, extraction, status);
    progress.reset();
    report_unmatched(line, matcher, status);
  } else if (line.command == Command::test) {
    ArchiveTest test(status);
    walk(line.paths, test, status);
  } else if (line.json) {
    JsonListing listing(status);
    walk(line.paths, listing, status);
  } else {
    TextListing listing(status);
    walk(line.paths, listing, status);
  }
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

}  // namespace

int run_tool(std::string_view program_path, const std::vector<std::string>& args) {
  LanguageChoice language = choose_run_language(args);
  speak(language);
  ParsedLine parsed = parse_tool_arguments(args);
  if (language.unknown) {
    parsed.outcome = Parse::usage_error;
    parsed.text = lang::filled(lang::text(lang::key::tool_bad_language), {*language.unknown});
  }
  switch (parsed.outcome) {
    case Parse::done: {
      print("%s", {native(parsed.text)});
      RunStatus status;
      check_output(status);
      return status.exit_status();
    }
    case Parse::usage_error: {
      std::string title = path_title(program_path, platform::native_text_is_shift_jis());
      print_diagnostic(msg::kToolBadCommandLine, {native(parsed.text), native(title)});
      return 1;
    }
    case Parse::run:
      break;
  }
  if (parsed.command.command == Command::pack) {
    set_quiet_notices(parsed.command.quiet);
    return pack_and_report(parsed.command.pack);
  }
  if (parsed.command.command == Command::recover) {
    set_quiet_notices(parsed.command.quiet);
    return run_recover(parsed.command);
  }
  return run_walk(parsed.command);
}

}  // namespace bcd::tool
