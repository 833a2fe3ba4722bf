/*
 * Counts, for an extraction's progress line, the members its patterns choose and their bytes,
 * reading each PATH's list files alone; a list that cannot be opened or whose head does not read
 * is passed over without a message.
 */
#include "tool/extract_tally.h"

#include "extract/list_reader.h"
#include "platform/file.h"
#include "tool/list_walk.h"

namespace bcd::tool {
namespace {

void tally_list(const ListFile& entry, PatternMatcher& matcher, Totals& totals) {
  std::optional<platform::InputFile> file =
      platform::InputFile::open(entry.source_dir, native(entry.name));
  if (!file) return;
  ListReader reader([&file](std::span<char> buffer) { return file->read(buffer); });
  if (!reader.read_head()) return;
  ListRecord record;
  while (reader.next(record)) {
    std::optional<std::int32_t> size = record.size();
    // A record whose size or offset does not read is not counted, whatever the patterns say.
    if (!size || !record.offset() || !matcher.wants(shown_name(record))) continue;
    ++totals.members;
    totals.bytes += *size;
  }
}

}  // namespace

Totals tally(const std::vector<std::string>& paths, PatternMatcher matcher) {
  Totals totals;
  for (const std::string& path : paths) {
    for (const ListFile& list : list_files_of(path)) tally_list(list, matcher, totals);
  }
  return totals;
}

}  // namespace bcd::tool
