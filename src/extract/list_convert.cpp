#include "extract/list_convert.h"

#include <optional>
#include <string>

#include "common/messages.h"
#include "common/print.h"
#include "extract/archive_reader.h"
#include "extract/list_reader.h"
#include "extract/member_extract.h"
#include "extract/output_directory.h"
#include "platform/file.h"

namespace bcd {
namespace {

// Reads the records one by one and extracts each; false when a record is
// invalid or its member cannot be written.
bool extract_records(ListReader& list, LazyOutputDirectory& out_dir, ArchiveReader& archive) {
  ListRecord record;
  while (list.next(record)) {
    std::string file_name = record.file_name();
    std::optional<std::int32_t> offset = record.offset();
    std::optional<std::int32_t> size = record.size();
    if (!offset || !size) {
      print(msg::kInvalidEntry,
            {{shift_jis(out_dir.name()), shift_jis("\\"), shift_jis(file_name)}});
      return false;
    }
    print(msg::kMemberName, {shift_jis(file_name)});
    print(msg::kMemberSize, {*size});
    if (!extract_member(out_dir, file_name, *offset, *size, archive)) return false;
  }
  return true;
}

}  // namespace

int convert_list_file(std::string_view source_dir, std::string_view list_name) {
  std::optional<platform::InputFile> list_file =
      platform::InputFile::open(source_dir, native(list_name));
  if (!list_file) {
    print(msg::kOpenFailed, {{native(source_dir), native("\\"), native(list_name)}});
    return 1;
  }
  ListReader list([&list_file](std::span<char> buffer) { return list_file->read(buffer); });
  if (!list.read_head()) {
    print(msg::kUnknownFormat, {native(list_name)});
    return 1;
  }
  std::string_view archive_name = list.archive_name();
  std::optional<platform::InputFile> archive =
      platform::InputFile::open(source_dir, shift_jis(archive_name));
  if (!archive) {
    print(msg::kOpenFailed, {{native(source_dir), native("\\"), shift_jis(archive_name)}});
    return 1;
  }
  LazyOutputDirectory out_dir(output_directory_name(archive_name));
  print(msg::kDirectoryLine, {shift_jis(out_dir.name())});
  ArchiveReader archive_reader(*archive);
  return extract_records(list, out_dir, archive_reader) ? 0 : 1;
}

}  // namespace bcd
