/*
 * Turns a LineReader's lines into a list's header, archive name and three-line records, keeping
 * where each line's bytes lie and how it ended. Offset and size are parsed only by ListRecord's
 * accessors, so a record with a bad number is still read whole.
 */
#include "extract/list_reader.h"

#include "extract/number_parse.h"
#include "path/path_split.h"

namespace bcd {
namespace {

// CRs are already dropped, so "[BinaryCombineData]" followed by CR LF matches too; trailing spaces
// or a missing line feed do not.
constexpr std::string_view kHeader = "[BinaryCombineData]\n";

std::string_view without_line_feed(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string_view ListRecord::entry_name() const {
  // substr(1) drops the opening bracket that next() requires: "[a.bin]" and "[a.bin" both give
  // "a.bin".
  std::string_view name = without_line_feed(name_line.text).substr(1);
  if (!name.empty() && name.back() == ']') name.remove_suffix(1);
  return name;
}

std::string ListRecord::file_name() const {
  return path_tail(entry_name());
}

std::optional<std::int32_t> ListRecord::offset() const {
  return parse_count(offset_line.text);
}

std::optional<std::int32_t> ListRecord::size() const {
  return parse_count(size_line.text);
}

bool ListReader::next_line(ListLine& line) {
  if (!lines_.next(line.text)) return false;
  line.begin = lines_.line_begin();
  line.end = lines_.line_end();
  line.ending = lines_.line_ending();
  return true;
}

bool ListReader::next_used_line(ListLine& line) {
  if (!next_line(line)) return false;
  too_long_ = lines_.line_too_long();
  return !too_long_;
}

bool ListReader::read_head() {
  return next_line(header_) && header_.text == kHeader && next_used_line(archive_line_);
}

ListReader::Stop ListReader::stop() const {
  if (too_long_) return Stop::line_too_long;
  return lines_.failed() ? Stop::read_failed : Stop::none;
}

std::string_view ListReader::archive_name() const {
  return without_line_feed(archive_line_.text);
}

bool ListReader::next(ListRecord& record) {
  do {
    if (!next_line(record.name_line)) return false;
  } while (record.name_line.text.empty() || record.name_line.text[0] != '[');
  too_long_ = lines_.line_too_long();
  if (too_long_) return false;
  if (next_used_line(record.offset_line) && next_used_line(record.size_line)) return true;
  // Only a cut with no read error or over-long line counts as a cut record.
  cut_record_ = stop() == Stop::none;
  return false;
}

std::string output_directory_name(std::string_view archive_name) {
  std::string joined(1, '\\');
  joined.append(archive_name);
  return path_title(joined);
}

}  // namespace bcd
