/*
 * Converts one list file into member files. convert() opens the list, checks its header, opens the
 * archive it names and sets up the output directory, then extract_records() walks the records. One
 * ArchiveReader serves every record, so members in sequence share its read-ahead block.
 * convert_list_file() runs all this under an interruption guard and ends the run once the guard is
 * released if an interruption came.
 */
#include "extract/list_convert.h"

#include <optional>
#include <string>

#include "common/messages.h"
#include "common/print.h"
#include "extract/archive_reader.h"
#include "extract/list_open.h"
#include "extract/list_reader.h"
#include "extract/member_extract.h"
#include "extract/output_directory.h"
#include "extract/archive_open.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/interruption.h"

namespace bcd {
namespace {

// Reads the records one by one and extracts each; false when a record is
// invalid, its member cannot be written or the list cannot be read on.
bool extract_records(ListReader& list, const MessageArg& list_path, LazyOutputDirectory& out_dir,
                     ArchiveReader& archive) {
  ListRecord record;
  while (list.next(record)) {
    std::string file_name = record.file_name();
    std::optional<std::int32_t> offset = record.offset();
    std::optional<std::int32_t> size = record.size();
    // A missing offset or size stops the whole list, not just this record; the entry is named by
    // output directory, backslash and file name.
    if (!offset || !size) {
      print_diagnostic(msg::kInvalidEntry,
                       {{shift_jis(out_dir.name()), shift_jis("\\"), shift_jis(file_name)}});
      return false;
    }
    print(msg::kMemberName, {shift_jis(file_name)});
    print(msg::kMemberSize, {*size});
    if (!extract_member(out_dir, file_name, *offset, *size, archive)) return false;
  }
  // The loop ends the same way on exhaustion and on an early stop; only ended_cleanly tells a read
  // failure or over-long line from the text's end.
  return ended_cleanly(list, list_path);
}

int convert(std::string_view source_dir, std::string_view list_name,
            std::span<const platform::FileId> scan_inputs) {
  std::optional<platform::InputFile> list_file =
      platform::InputFile::open(source_dir, native(list_name));
  MessageArg list_path = {native(source_dir), native("\\"), native(list_name)};
  if (!list_file) {
    print_diagnostic(msg::kOpenFailed, {list_path});
    return 1;
  }
  ListReader list([&list_file](std::span<char> buffer) { return list_file->read(buffer); });
  if (!list.read_head()) {
    // When the head failed through a read error or an over-long archive line, that is reported
    // instead of the unknown-format message.
    if (ended_cleanly(list, list_path)) print_diagnostic(msg::kUnknownFormat, {native(list_name)});
    return 1;
  }
  std::string_view archive_name = list.archive_name();
  std::optional<platform::InputFile> archive = open_archive(source_dir, archive_name);
  if (!archive) {
    print_diagnostic(msg::kOpenFailed,
                     {{native(source_dir), native("\\"), shift_jis(archive_name)}});
    return 1;
  }
  // The directory is given every file no member may replace: the source directory, this list, its
  // archive and the scan's inputs.
  LazyOutputDirectory out_dir(output_directory_name(archive_name),
                              inputs_in_use(source_dir, *list_file, *archive, scan_inputs));
  print(msg::kDirectoryLine, {shift_jis(out_dir.name())});
  ArchiveReader archive_reader(*archive);
  return extract_records(list, list_path, out_dir, archive_reader) ? 0 : 1;
}

}  // namespace

// Ctrl+C, a hang-up or a request to terminate waits for the member being
// written: the run then ends as asked, with no member left half written.
int convert_list_file(std::string_view source_dir, std::string_view list_name,
                      std::span<const platform::FileId> scan_inputs) {
  int result;
  {
    // The guard covers only the conversion; the interruption check below runs after it has gone
    // out of scope.
    platform::InterruptionGuard guard;
    result = convert(source_dir, list_name, scan_inputs);
  }
  if (platform::interrupted()) {
    platform::console_flush();
    platform::end_as_interrupted();
  }
  return result;
}

}  // namespace bcd
