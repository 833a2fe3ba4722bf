// The records of a list file, as both programs read them.
//
// A list file is a header line, the archive-name line, then records of three
// lines: "[name]", offset, size. Where a name line is due, a line that does
// not begin with "[" is skipped (blank lines, comments), whatever its length;
// the two lines after a name line are its offset and size whatever they
// hold. A record cut short by the end of the text is dropped. A line that is
// used (archive name, name, offset, size) and longer than the line reader
// keeps stops the reading: cut to the bound, it would be taken for another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "extract/line_reader.h"

namespace bcd {

// One line as read, and where its bytes lie in the file.
struct ListLine {
  std::string text;  // CRs dropped, line feed kept
  std::int64_t begin = 0;
  std::int64_t end = 0;
  std::string ending;  // the file's own line end: CRs and line feed
};

struct ListRecord {
  ListLine name_line;
  ListLine offset_line;
  ListLine size_line;

  // The name inside "[...]"; the closing bracket is optional.
  std::string_view entry_name() const;
  // The name of the file the member is written to: the entry name less its
  // directory part. Not always usable: see is_single_component.
  std::string file_name() const;
  // Nothing for a number that is negative or does not fit in 31 bits.
  std::optional<std::int32_t> offset() const;
  std::optional<std::int32_t> size() const;
};

class ListReader {
 public:
  explicit ListReader(LineReader::ReadFn read, std::size_t buffer_size = 64 * 1024)
      : lines_(std::move(read), buffer_size) {}

  // Reads the header and the archive-name line: false when the text does not
  // begin with "[BinaryCombineData]" and a line feed, or stops right after it.
  bool read_head();

  const ListLine& header() const { return header_; }
  // The archive's name, relative to the list file's directory (Shift_JIS).
  std::string_view archive_name() const;

  // The next whole record; false when the text is exhausted, or when the
  // reading stopped early (see stop()).
  bool next(ListRecord& record);

  enum class Stop {
    none,           // the text ended (or, for read_head, is no list file)
    read_failed,    // a read of the file failed: the text may go on
    line_too_long,  // a line that must be used is past the reader's bound
  };
  // Once read_head or next returned false: why.
  Stop stop() const;

  // Once `next` returned false: whether the text ended inside a record.
  bool ended_in_cut_record() const { return cut_record_; }
  // Once `next` returned false: where the text ended (see LineReader).
  std::int64_t text_end() const { return lines_.text_end(); }

 private:
  bool next_line(ListLine& line);
  bool next_used_line(ListLine& line);

  LineReader lines_;
  ListLine header_;
  ListLine archive_line_;
  bool cut_record_ = false;
  bool too_long_ = false;
};

// The output directory bcdunpack makes for an archive: the archive's title as
// it stands after the backslash that joins it to the source directory (a
// leading dot of the archive name begins the title).
std::string output_directory_name(std::string_view archive_name);

}  // namespace bcd
