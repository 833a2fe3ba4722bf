/*
 * Prints what a pack would do without writing anything: one line per member as kept, changed,
 * added or original, then one line per other list, then the totals and the new and old archive
 * sizes. Whether a member taken from FOLDER is kept is decided by comparing its file with the
 * template's bytes, so this report may read files. Counts and sizes are printed as 32-bit values.
 */
#include "pack/dry_run.h"

#include <string>

#include "common/messages.h"
#include "common/print.h"
#include "pack/content_compare.h"
#include "pack/folder_contents.h"
#include "pack/template_record.h"
#include "path/path_split.h"
#include "platform/folder.h"
#include "platform/name_forms.h"

namespace bcd {
namespace {

// kept counts both kPlanKept and kPlanOriginal lines.
struct Totals {
  std::int32_t kept = 0;
  std::int32_t changed = 0;
  std::int32_t added = 0;
};

// Whether a member taken from FOLDER still holds its record's bytes.
bool kept_as_it_was(const PackOptions& options, PackPlan& plan, const PackMember& member) {
  const TemplateRecord& record = plan.records[*member.record];
  std::optional<std::int32_t> offset = record.offset;
  // With no template archive, no offset or a different size, there is nothing to compare, so the
  // member is reported as changed.
  if (!plan.original || !offset || record.size != member.size) return false;
  std::optional<platform::InputFile> file = platform::InputFile::open_listed(
      folder_dir(options.folder, member.subfolder), member.native_name);
  // A file that cannot be opened is also reported as changed.
  return file && same_bytes(*file, 0, *plan.original, *offset, member.size);
}

void report_member(const PackOptions& options, PackPlan& plan, const PackMember& member,
                   Totals& totals) {
  // Members from a record print under the template's name for that record; added members print
  // under their own name.
  std::string name =
      member.record ? entry_name(*plan.template_file, plan.records[*member.record]) : member.name;
  std::string_view line = msg::kPlanKept;
  // The checks run in order, so the text form decides before the source does. kept_as_it_was is
  // the only check that reads files, and through || it runs last and only when the source is not
  // earlier.
  if (!member.record) {
    line = msg::kPlanAdded;
    ++totals.added;
  } else if (member.text == TextForm::kept) {
    ++totals.kept;  // its file is the original text as UTF-8
  } else if (member.text == TextForm::converted) {
    line = msg::kPlanChanged;
    ++totals.changed;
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
  // Without a list, the archive in out_dir is the one being replaced, even when a template was
  // opened.
  if (!options.list) {
    in_dir = platform::InputFile::open(options.out_dir, shift_jis(plan.archive_name));
    old = in_dir ? &*in_dir : nullptr;
  }
  std::optional<std::int64_t> size = old ? platform::file_size(*old) : std::nullopt;
  // A missing file or an unknown size gives 0.
  return size.value_or(0);
}

}  // namespace

void report_dry_run(const PackOptions& options, PackPlan& plan, std::int64_t archive_size) {
  Totals totals;
  for (const PackMember& member : plan.members) report_member(options, plan, member, totals);
  for (const OtherList& list : plan.other_lists) {
    print(msg::kPlanOtherList, {{native(options.out_dir), native("\\"), native(list.name)}});
  }
  print_notice(msg::kPlanTotals, {totals.kept, totals.changed, totals.added});
  print_notice(msg::kPlanSizes, {static_cast<std::int32_t>(archive_size),
                                 static_cast<std::int32_t>(old_archive_size(options, plan))});
  print_notice(msg::kDryRunDone);
}

}  // namespace bcd
