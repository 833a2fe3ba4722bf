#include "pack/pack_warnings.h"

#include <string>

#include "common/messages.h"
#include "common/print.h"
#include "pack/folder_contents.h"
#include "pack/text_kind.h"
#include "platform/folder.h"

namespace bcd {
namespace {

// Scripts are small; a member past this size is taken for data and not read
// again for the warnings, so that packing large members stays one read.
constexpr std::int64_t kLargestText = 4 * 1024 * 1024;
// Enough of a member to tell binary data (a NUL, an invalid byte) at once.
constexpr std::int64_t kFirstLook = 256;

std::optional<std::string> read_bytes(platform::InputFile& file, std::int64_t offset,
                                      std::int64_t size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (file.read_at(offset, {bytes.data(), bytes.size()}) != static_cast<std::ptrdiff_t>(size)) {
    return std::nullopt;
  }
  return bytes;
}

// The original bytes of a member's record when they are text; nothing for
// data, or when they cannot be read.
std::optional<std::string> original_text(PackPlan& plan, const TemplateRecord& record) {
  std::optional<std::int32_t> offset = record.offset;
  std::optional<std::int32_t> size = record.size;
  if (!plan.original || !offset || !size || *size == 0 || *size > kLargestText) return std::nullopt;
  std::optional<std::string> head =
      read_bytes(*plan.original, *offset, std::min<std::int64_t>(*size, kFirstLook));
  if (!head || !is_shift_jis_text(*head, false, true)) return std::nullopt;
  std::optional<std::string> whole = read_bytes(*plan.original, *offset, *size);
  if (!whole || !is_shift_jis_text(*whole, false)) return std::nullopt;
  return whole;
}

void warn_about_member(const PackOptions& options, PackPlan& plan, const PackMember& member) {
  std::optional<std::string> before = original_text(plan, plan.records[*member.record]);
  if (!before || member.size > kLargestText) return;
  std::optional<platform::InputFile> file = platform::InputFile::open_listed(
      folder_dir(options.folder, member.subfolder), member.native_name);
  std::optional<std::string> after = file ? read_bytes(*file, 0, member.size) : std::nullopt;
  if (!after || *after == *before) return;  // the real run reports what it cannot read
  std::string shown = shown_path(member.subfolder, member.native_name);
  MessageArg path = {native(options.folder), native("\\"), native(shown)};
  if (is_shift_jis_text(*before, true)) {
    if (begins_with_byte_order_mark(*after)) {
      print_diagnostic(msg::kByteOrderMark, {path});
    } else if (is_utf8_beyond_ascii(*after)) {
      print_diagnostic(msg::kUtf8Text, {path});
    }
  }
  // UTF-16 has a NUL in every line end: its own warning says enough.
  bool byte_text = after->find('\0') == std::string::npos;
  if (byte_text && has_crlf(*before) && has_bare_lf(*after))
    print_diagnostic(msg::kLineEndsChanged, {path});
}

// Folder mode knows nothing of the list it replaces: its order, comments and
// the folder parts of its names are gone.
void warn_about_replaced_list(const PackOptions& options, const PackPlan& plan) {
  std::optional<platform::OutputDirectory> out = platform::OutputDirectory::open(options.out_dir);
  if (!out) return;
  std::string target = platform::existing_spelling(*out, native(plan.list_name));
  if (platform::kind_of(*out, native(target)) != platform::EntryKind::regular) return;
  print_diagnostic(msg::kListWithoutTemplate,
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
  for (const PackMember& member : plan.members) {
    if (member.source == MemberSource::folder && member.record &&
        plan.records[*member.record].size != member.size) {
      warn_about_member(options, plan, member);
    }
  }
}

}  // namespace bcd
