#include "pack/pack_command.h"

#include <limits>

#include "common/messages.h"
#include "common/print.h"
#include "game/change_journal.h"
#include "game/recovery.h"
#include "pack/dry_run.h"
#include "pack/folder_contents.h"
#include "pack/folder_plan.h"
#include "pack/pack_output.h"
#include "pack/pack_targets.h"
#include "pack/pack_usage.h"
#include "pack/pack_warnings.h"
#include "pack/shared_archive.h"
#include "pack/template_plan.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/folder_lock.h"
#include "platform/folder.h"
#include "platform/interruption.h"

namespace bcd {
namespace {

constexpr std::int64_t kLargestArchive = std::numeric_limits<std::int32_t>::max();

// A change to DIR that a kill or a power cut stopped is finished or undone
// before anything is read from DIR: its list and archive may be one old and
// one new file until then. A dry run changes nothing, so it only says so.
// The lock, held until the pack is over, keeps a second pack or a recover
// from taking this run's journal for a stopped change and undoing it.
bool settle_output_folder(const PackOptions& options, platform::FolderLock& lock) {
  if (options.dry_run) {
    if (!game::journal_present(options.out_dir)) return true;
    print_diagnostic(msg::kChangeInterrupted, {native(options.out_dir)});
    return false;
  }
  if (lock.take(options.out_dir) == platform::LockResult::busy) {
    print_diagnostic(msg::kFolderBusy, {native(options.out_dir)});
    return false;
  }
  game::Recovery result = game::settle_interrupted_change(options.out_dir);
  return game::settled(result) || result == game::Recovery::no_folder;  // reported below
}

// A template in another folder with an interrupted change may be an old
// list over a new archive: its records would copy the wrong bytes. That
// folder is the user's to recover; the pack only reads it.
bool template_folder_settled(const PackOptions& options) {
  if (!options.list) return true;
  std::string dir = directory_of(*options.list);
  if (!game::journal_present(dir)) return true;
  print_diagnostic(msg::kChangeInterrupted, {native(dir)});
  return false;
}

bool pack(const PackOptions& options, bool& past_commit_point) {
  print_notice(msg::kPathName, {native(options.folder)});
  platform::FolderLock lock;
  if (!settle_output_folder(options, lock) || !template_folder_settled(options)) return false;
  std::optional<std::vector<FolderFile>> files = read_folder(options.folder, options.out_dir);
  if (!files) return false;
  // The new pair would land among the files it is made of, and be packed
  // into the next one.
  std::optional<platform::FileId> folder = platform::directory_id(options.folder);
  if (folder && folder == platform::directory_id(options.out_dir)) {
    print_diagnostic(msg::kOutputIsFolder, {native(options.out_dir)});
    return false;
  }
  std::optional<PackPlan> plan =
      options.list ? plan_from_template(options, *files) : plan_folder(options, *files);
  if (!plan) return false;
  std::int64_t archive_size = lay_out(plan->members);
  // Made once the plan stands, so that a pack refused for its folder leaves
  // none.
  if (options.tool_conventions && !options.dry_run &&
      !platform::make_folder_path(options.out_dir)) {
    print_diagnostic(msg::kCannotCreateDirectory, {native(options.out_dir)});
    return false;
  }
  // The dry run asks what the real run asks, in the same order; bcdtool's
  // asks it as with -f first, so that the plan shows before the refusal.
  bool refusal_after_plan = options.tool_conventions && options.dry_run && !options.force;
  PackOptions as_asked = options;
  as_asked.force = options.force || refusal_after_plan;
  std::optional<PackTargets> targets = check_targets(as_asked, *plan);
  if (!targets || !place_other_lists(as_asked, *plan, *targets, archive_size)) return false;
  if (archive_size > kLargestArchive) {
    print_diagnostic(msg::kArchiveTooLarge, {shift_jis(plan->archive_name)});
    return false;
  }
  warn_about_changes(options, *plan);
  if (options.dry_run) {
    report_dry_run(options, *plan, archive_size);
    if (!refusal_after_plan || check_targets(options, *plan)) return true;
    print_diagnostic(msg::kDryRunRefusedWithoutForce);
    return false;
  }
  return write_pack(options, *plan, std::move(*targets), archive_size, past_commit_point);
}

}  // namespace

int run_pack(std::string_view program_path, const std::vector<std::string>& args) {
  ParsedCommand parsed = parse_pack_arguments(args);
  switch (parsed.command) {
    case PackCommand::help:
      print_pack_usage(program_path);
      return 0;
    case PackCommand::version:
      print_pack_version();
      return 0;
    case PackCommand::usage_error:
      print_pack_usage(program_path);
      return 1;
    case PackCommand::pack:
      break;
  }
  return pack_and_report(parsed.options);
}

int pack_and_report(const PackOptions& options) {
  bool packed = false;
  bool past_commit_point = false;
  {
    platform::InterruptionGuard guard;
    packed = pack(options, past_commit_point);
  }
  // The temporary files are gone by now; what was said is kept, also when
  // the output goes to a file.
  if (platform::interrupted() && !past_commit_point) {
    platform::console_flush();
    platform::end_as_interrupted();
  }
  if (packed) return 0;
  print_diagnostic(msg::kNothingWritten);
  return 2;
}

}  // namespace bcd
