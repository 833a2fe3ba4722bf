#include "pack/pack_warnings.h"

#include <algorithm>
#include <string>

#include "common/messages.h"
#include "common/print.h"
#include "pack/folder_contents.h"
#include "pack/text_kind.h"
#include "platform/folder.h"

namespace bcd {
namespace {

// What the original bytes of a member's record are as text; nothing for
// data, or when they cannot be read.
std::optional<TextScan> original_text(PackPlan& plan, const TemplateRecord& record) {
  std::optional<std::int32_t> offset = record.offset;
  std::optional<std::int32_t> size = record.size;
  if (!plan.original || !offset || !size || *size == 0) return std::nullopt;
  TextScan scan;
  auto is_data = [](const TextScan& s) { return s.not_shift_jis(); };
  if (!scan_bytes(*plan.original, *offset, *size, scan, is_data) || !scan.shift_jis(false)) {
    return std::nullopt;
  }
  return scan;
}

// True when the warning was one that --text would have made unnecessary:
// a UTF-8 file, with or without a byte-order mark.
bool warn_about_member(const PackOptions& options, PackPlan& plan, const PackMember& member) {
  std::optional<TextScan> before = original_text(plan, plan.records[*member.record]);
  if (!before) return false;
  std::optional<platform::InputFile> file = platform::InputFile::open_listed(
      folder_dir(options.folder, member.subfolder), member.native_name);
  TextScan after;
  auto whole = [](const TextScan&) { return false; };
  // the real run reports what it cannot read
  if (!file || !scan_bytes(*file, 0, member.size, after, whole)) return false;
  std::string shown = shown_path(member.subfolder, member.native_name);
  MessageArg path = {native(options.folder), native("\\"), native(shown)};
  bool utf8 = false;
  if (before->shift_jis(true)) {
    if (after.byte_order_mark()) {
      print_warning(msg::kByteOrderMark, {path});
    } else if (after.utf8_beyond_ascii()) {
      print_warning(msg::kUtf8Text, {path});
    }
    utf8 = after.utf8_beyond_ascii() && !options.text;
  }
  // UTF-16 has a NUL in every line end: its own warning says enough.
  if (!after.nul() && before->crlf() && after.bare_lf())
    print_warning(msg::kLineEndsChanged, {path});
  return utf8;
}

// Folder mode knows nothing of the list it replaces: its order, comments and
// the folder parts of its names are gone.
void warn_about_replaced_list(const PackOptions& options, const PackPlan& plan) {
  std::optional<platform::OutputDirectory> out = platform::OutputDirectory::open(options.out_dir);
  if (!out) return;
  std::string target = platform::existing_spelling(*out, native(plan.list_name));
  if (platform::kind_of(*out, native(target)) != platform::EntryKind::regular) return;
  print_warning(msg::kListWithoutTemplate,
                {{native(options.out_dir), native("\\"), native(target)}});
}

}  // namespace

void warn_about_changes(const PackOptions& options, PackPlan& plan) {
  if (!options.list) {
    if (options.force) warn_about_replaced_list(options, plan);
    return;
  }
  // Each of these edits changes the size (a Shift_JIS character takes more
  // bytes in UTF-8, a mark adds some, a CR goes): a member of its old size
  // is not read again, so packing an unchanged extraction costs nothing more.
  // A text that --text converts is the game's again: no warning.
  bool utf8_warned = false;
  for (const PackMember& member : plan.members) {
    if (member.source == MemberSource::folder && member.record && member.text == TextForm::none &&
        plan.records[*member.record].size != member.size) {
      utf8_warned = warn_about_member(options, plan, member) || utf8_warned;
    }
  }
  if (utf8_warned) print_diagnostic(msg::kUtf8TextHint);
}

}  // namespace bcd
