#include "tool/test_action.h"

#include "common/messages.h"
#include "platform/folder.h"

namespace bcd::tool {

void ArchiveTest::begin_list(const ListContext& list) {
  archive_size_ = platform::file_size(*list.archive).value_or(0);
}

void ArchiveTest::record(const ListContext& list, const ListRecord& record) {
  std::optional<RecordNumbers> numbers = readable_numbers(list, record, status_);
  if (!numbers) return;
  ++status_.records;
  std::int64_t end = std::int64_t{numbers->offset} + numbers->size;
  // An empty member reads nothing, wherever it starts: extraction writes it.
  if (numbers->size > 0 && end > archive_size_) {
    print_diagnostic(msg::kToolOutsideArchive, {list.list_arg(), shift_jis(record.entry_name())});
    status_.fail();
    return;
  }
  std::vector<std::string_view> parts;
  if (!path_inside_folder(list, record, status_, parts)) return;
  // Extraction here writes it, but the game is a Windows game: a warning,
  // not a problem.
  if (windows_refuses(parts)) {
    print_warning(msg::kToolWindowsRefusesName, {list.list_arg(), shift_jis(record.entry_name())});
  }
  status_.bytes += numbers->size;
}

}  // namespace bcd::tool
