/*
 * Writes one archive member to a file of the output directory, copied as it is or, for a small
 * text, converted to UTF-8. Both writers create the file, fill it through the shared ArchiveReader
 * and commit it only after the data is in, returning a MemberWrite outcome. extract_member, called
 * per record, writes with replacement, reports each failure with the member's output path and
 * counts each file it creates.
 */
#include "extract/member_extract.h"

#include "common/counters.h"
#include "common/messages.h"
#include "common/print.h"
#include "path/path_split.h"
#include "platform/interruption.h"
#include "text/game_text.h"

namespace bcd {

namespace {

std::optional<platform::OutputFile> create_member(const platform::OutputDirectory& dir, Piece name,
                                                  std::span<const platform::FileId> keep,
                                                  WhenExisting existing, bool& exists) {
  // Only the replacing create receives `keep`; create_new instead reports through `exists` that
  // the open failed because the name was taken.
  return existing == WhenExisting::replace ? platform::OutputFile::create(dir, name, keep)
                                           : platform::OutputFile::create_new(dir, name, exists);
}

MemberWrite failed(MemberWrite outcome, platform::SystemError* reason) {
  // The system error is read at once, before a later call can change it; a null `reason` skips
  // this.
  if (reason) *reason = platform::last_system_error();
  return outcome;
}

}  // namespace

MemberWrite write_member(const platform::OutputDirectory& dir, Piece name,
                         std::span<const platform::FileId> keep, WhenExisting existing,
                         std::int32_t offset, std::int32_t size, ArchiveReader& archive,
                         platform::SystemError* reason) {
  bool exists = false;
  std::optional<platform::OutputFile> file = create_member(dir, name, keep, existing, exists);
  // A taken name returns exists without reading the system error; any other open failure captures
  // it.
  if (!file) return exists ? MemberWrite::exists : failed(MemberWrite::open_failed, reason);
  platform::CopyResult copy = archive.copy(offset, size, *file);
  // The run is ending: the member goes with it (discarded as it goes out of
  // scope), and an earlier file of its name stays.
  if (platform::interrupted()) return MemberWrite::interrupted;
  if (copy.failed || !file->commit()) return failed(MemberWrite::write_failed, reason);
  // A member the archive ended early is still committed, then told apart: size 1000 with 600 bytes
  // left in the archive gives copied 600 and cut_short.
  return copy.copied < size ? MemberWrite::cut_short : MemberWrite::written;
}

MemberWrite write_member_as_text(const platform::OutputDirectory& dir, Piece name,
                                 std::span<const platform::FileId> keep, WhenExisting existing,
                                 std::int32_t offset, std::int32_t size, ArchiveReader& archive,
                                 TextRoom& room, bool& converted, platform::SystemError* reason) {
  converted = false;
  // A text is small; anything larger is copied as it is, never held whole.
  if (static_cast<std::size_t>(size) > text::kMaxTextSize) {
    // `converted` stays false for such a member.
    return write_member(dir, name, keep, existing, offset, size, archive, reason);
  }
  bool exists = false;
  std::optional<platform::OutputFile> file = create_member(dir, name, keep, existing, exists);
  if (!file) return exists ? MemberWrite::exists : failed(MemberWrite::open_failed, reason);
  bool read = archive.read(offset, size, room.bytes);
  bool whole = room.bytes.size() == static_cast<std::size_t>(size);
  // A member cut short by the archive's end is no text to convert: what the
  // archive had is written as it is.
  std::optional<std::string_view> utf8;
  // Only a whole member is converted; when conversion yields nothing, the bytes read are written
  // unchanged and `converted` stays false.
  if (read && whole) utf8 = text::game_text_as_utf8(room.bytes, room.utf8);
  converted = utf8.has_value();
  // After a failed read nothing is written, and the outcome below is write_failed.
  bool written = read && file->write(utf8 ? *utf8 : std::string_view(room.bytes));
  if (platform::interrupted()) return MemberWrite::interrupted;
  if (!written || !file->commit()) return failed(MemberWrite::write_failed, reason);
  return whole ? MemberWrite::written : MemberWrite::cut_short;
}

bool extract_member(LazyOutputDirectory& out_dir, std::string_view file_name, std::int32_t offset,
                    std::int32_t size, ArchiveReader& archive) {
  const platform::OutputDirectory* dir = out_dir.get();
  if (!dir) return false;
  MessageArg output_path = {shift_jis(out_dir.name()), shift_jis("\\"), shift_jis(file_name)};
  // A name with a directory part is never created: it takes the open-failure path and its message.
  MemberWrite outcome = is_single_component(file_name)
                            ? write_member(*dir, shift_jis(file_name), out_dir.files_in_use(),
                                           WhenExisting::replace, offset, size, archive)
                            : MemberWrite::open_failed;
  switch (outcome) {
    case MemberWrite::exists:
    case MemberWrite::open_failed:
      print_diagnostic(msg::kOpenFailed, {output_path});
      return false;
    case MemberWrite::write_failed:
      print_diagnostic(msg::kWriteFailed, {output_path});
      return false;
    // Nothing is printed here; convert_list_file ends the run once its guard is gone.
    case MemberWrite::interrupted:
      return false;
    case MemberWrite::written:
    case MemberWrite::cut_short:
      break;
  }
  // A cut-short member still counts as created; its diagnostic follows the count.
  count_one(counters().created_files);
  if (outcome == MemberWrite::cut_short) print_diagnostic(msg::kArchiveEndsEarly, {output_path});
  return true;
}

}  // namespace bcd
