/*
 * Before folder mode replaces a list file already in DIR, checks that each record name of that
 * list is among the new members' names, compared byte for byte. It reports the first name that
 * would be lost, or why the old list could not be read.
 */
#include "pack/replaced_list.h"

#include <set>
#include <string>

#include "common/messages.h"
#include "common/print.h"
#include "extract/list_reader.h"

namespace bcd {

bool replaced_list_keeps_names(const PackOptions& options, const PackPlan& plan,
                               std::string_view list) {
  if (options.new_list) return true;
  MessageArg shown = {native(options.out_dir), native("\\"), native(list)};
  std::optional<platform::InputFile> file =
      platform::InputFile::open(options.out_dir, native(list));
  if (!file) {
    print_diagnostic(msg::kOpenFailed, {shown});
    return false;
  }
  ListReader reader([&file](std::span<char> buffer) { return file->read(buffer); });
  // Text that is no list file names nothing a game reads.
  if (!reader.read_head() && reader.stop() == ListReader::Stop::none) return true;
  std::set<std::string_view> names;
  for (const PackMember& member : plan.members) names.insert(member.name);
  ListRecord record;
  while (reader.stop() == ListReader::Stop::none && reader.next(record)) {
    if (names.count(record.entry_name()) == 0) {
      print_diagnostic(msg::kListWouldLoseNames, {shown, shift_jis(record.entry_name())});
      return false;
    }
  }
  // A loop stopped by the reader rather than by a lost name ends here.
  switch (reader.stop()) {
    case ListReader::Stop::none:
      return true;
    case ListReader::Stop::read_failed:
      print_diagnostic(msg::kReadFailed, {shown});
      return false;
    case ListReader::Stop::line_too_long:
      print_diagnostic(msg::kLineTooLong, {shown});
      return false;
  }
  return false;
}

}  // namespace bcd
