#include "pack/dry_run.h"

#include <string>

#include "common/messages.h"
#include "common/print.h"
#include "pack/content_compare.h"
#include "pack/folder_contents.h"
#include "pack/pack_targets.h"
#include "pack/template_record.h"
#include "path/path_split.h"
#include "platform/folder.h"
#include "platform/name_forms.h"

namespace bcd {
namespace {

struct Totals {
  std::int32_t kept = 0;
  std::int32_t changed = 0;
  std::int32_t added = 0;
};

class TargetCheck {
 public:
  explicit TargetCheck(const PackOptions& options) : options_(options) {}

  bool targets_free(const PackPlan& plan);

 private:
  bool is_free(const platform::OutputDirectory& dir, Piece name, const MessageArg& shown) const {
    return target_is_free(dir, name, shown, options_.force);
  }

  const PackOptions& options_;
};

// The same checks, in the same order, as the real run makes before it
// creates anything; a missing folder for the archive would be made.
bool TargetCheck::targets_free(const PackPlan& plan) {
  std::optional<platform::OutputDirectory> out = platform::OutputDirectory::open(options_.out_dir);
  if (!out) {
    print_diagnostic(msg::kNoDirectory, {native(options_.out_dir)});
    return false;
  }
  std::string list = platform::existing_spelling(*out, native(plan.list_name));
  if (!is_free(*out, native(list), {native(options_.out_dir), native("\\"), native(list)})) {
    return false;
  }
  std::string file_name = path_tail(plan.archive_name);
  std::string folder_name = path_dir(plan.archive_name);
  MessageArg archive = {native(options_.out_dir), native("\\"), shift_jis(plan.archive_name)};
  std::optional<platform::OutputDirectory> archive_dir;
  if (folder_name.empty()) {
    archive_dir = platform::OutputDirectory::open(options_.out_dir);
  } else {
    folder_name.pop_back();
    std::string folder = platform::existing_spelling(*out, shift_jis(folder_name));
    platform::EntryKind kind = platform::kind_of(*out, native(folder));
    if (kind == platform::EntryKind::missing) return true;
    if (kind == platform::EntryKind::directory) {
      archive_dir = platform::OutputDirectory::open(folder_dir(options_.out_dir, folder));
    }
    if (!archive_dir) {
      print_diagnostic(msg::kCannotCreateDirectory,
                       {{native(options_.out_dir), native("\\"), shift_jis(folder_name)}});
      return false;
    }
  }
  std::string file = platform::existing_spelling(*archive_dir, shift_jis(file_name));
  if (folder_name.empty() && platform::name_key(file) == platform::name_key(list)) {
    print_diagnostic(msg::kBadArchiveName, {shift_jis(plan.archive_name)});
    return false;
  }
  return is_free(*archive_dir, native(file), archive);
}

// Whether a member taken from FOLDER still holds its record's bytes.
bool kept_as_it_was(const PackOptions& options, PackPlan& plan, const PackMember& member) {
  const TemplateRecord& record = plan.records[*member.record];
  std::optional<std::int32_t> offset = record.offset;
  if (!plan.original || !offset || record.size != member.size) return false;
  std::optional<platform::InputFile> file = platform::InputFile::open_listed(
      folder_dir(options.folder, member.subfolder), member.native_name);
  return file && same_bytes(*file, 0, *plan.original, *offset, member.size);
}

void report_member(const PackOptions& options, PackPlan& plan, const PackMember& member,
                   Totals& totals) {
  std::string name =
      member.record ? entry_name(*plan.template_file, plan.records[*member.record]) : member.name;
  std::string_view line = msg::kPlanKept;
  if (!member.record) {
    line = msg::kPlanAdded;
    ++totals.added;
  } else if (member.source == MemberSource::original) {
    line = msg::kPlanOriginal;
    ++totals.kept;
  } else if (member.source == MemberSource::earlier || kept_as_it_was(options, plan, member)) {
    ++totals.kept;
  } else {
    line = msg::kPlanChanged;
    ++totals.changed;
  }
  print(line, {shift_jis(name), static_cast<std::int32_t>(member.size)});
}

// The size of the archive the pack replaces: the template's, else the one
// in DIR; 0 when there is none.
std::int64_t old_archive_size(const PackOptions& options, const PackPlan& plan) {
  std::optional<platform::InputFile> in_dir;
  const platform::InputFile* old = plan.original ? &*plan.original : nullptr;
  if (!options.list) {
    in_dir = platform::InputFile::open(options.out_dir, shift_jis(plan.archive_name));
    old = in_dir ? &*in_dir : nullptr;
  }
  std::optional<std::int64_t> size = old ? platform::file_size(*old) : std::nullopt;
  return size.value_or(0);
}

}  // namespace

bool report_dry_run(const PackOptions& options, PackPlan& plan, std::int64_t archive_size) {
  if (!TargetCheck(options).targets_free(plan)) return false;
  Totals totals;
  for (const PackMember& member : plan.members) report_member(options, plan, member, totals);
  print_notice(msg::kPlanTotals, {totals.kept, totals.changed, totals.added});
  print_notice(msg::kPlanSizes, {static_cast<std::int32_t>(archive_size),
                                 static_cast<std::int32_t>(old_archive_size(options, plan))});
  print_notice(msg::kDryRunDone);
  return true;
}

}  // namespace bcd
