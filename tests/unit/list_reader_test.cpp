/*
 * Checks the list reader against list texts made of a header line and an archive name line,
 * followed by records that each hold a bracketed name line, an offset line and a size line. A
 * helper turns each reading into strings: the head's archive name, one name|offset|size per
 * record, then whether the text ended inside a record or stopped on a line past the reader's
 * bound. The table cases compare these whole readings. A last test checks each record line's file
 * range and line ending against the text's own bytes.
 */
#include "extract/list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/string_source.h"

namespace bcd {
namespace {

// What the reader makes of a list text: "head" or "foreign", then one
// "name|offset|size" per record (numbers as read, "bad" when invalid), then
// "cut" when the text ended inside a record, or why the reading stopped early.
std::vector<std::string> read_list(const std::string& text) {
  ListReader list(test_support::string_source(text));
  // A head that cannot be read shows as "foreign" unless the reader stopped on an over-long line,
  // so the two failures stay apart.
  if (!list.read_head()) {
    return {list.stop() == ListReader::Stop::line_too_long ? "too long" : "foreign"};
  }
  std::vector<std::string> out = {"head " + std::string(list.archive_name())};
  ListRecord record;
  // A number the reader rejects prints as "bad" instead of ending the list, as "-1" does in one
  // case.
  auto number = [](std::optional<std::int32_t> n) { return n ? std::to_string(*n) : "bad"; };
  while (list.next(record)) {
    out.push_back(record.file_name() + "|" + number(record.offset()) + "|" + number(record.size()));
  }
  // Both checks run after the loop, so a cut record or an over-long line is reported after every
  // record that was read.
  if (list.ended_in_cut_record()) out.push_back("cut");
  if (list.stop() == ListReader::Stop::line_too_long) out.push_back("too long");
  return out;
}

struct ListCase {
  std::string name;
  std::string text;
  std::vector<std::string> read;
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.name;
}

class ListReading : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListReading, FindsTheRecords) {
  EXPECT_EQ(read_list(GetParam().text), GetParam().read);
}

const std::string kHead = "[BinaryCombineData]\na.bcd\n";
// One byte past the reader's bound, so any line built from it is too long.
const std::string kPastTheBound(LineReader::kMaxLine + 1, '9');

INSTANTIATE_TEST_SUITE_P(
    Table, ListReading,
    ::testing::Values(
        ListCase{
            "Records", kHead + "[x]\n0\n3\n[d\\y.b]\n3\n4", {"head a.bcd", "x|0|3", "y.b|3|4"}},
        ListCase{
            "SkipsLinesThatAreNoNameLine", kHead + "\n; note\n[x\n1\n2\n", {"head a.bcd", "x|1|2"}},
        ListCase{"NumberLinesAreTakenWhateverTheyHold",
                 kHead + "[x]\n[y]\n-1\n",
                 {"head a.bcd", "x|0|bad"}},
        ListCase{
            "CutRecordIsDropped", kHead + "[x]\n0\n3\n[y]\n1\n", {"head a.bcd", "x|0|3", "cut"}},
        ListCase{
            "CrLf", "[BinaryCombineData]\r\na.bcd\r\n[x]\r\n1\r\n2\r\n", {"head a.bcd", "x|1|2"}},
        ListCase{"EndOfTextEndsTheRecords",
                 kHead + "[x]\n0\n\x1A"
                         "3\n",
                 {"head a.bcd", "cut"}},
        ListCase{"HeaderAlone", "[BinaryCombineData]\n", {"foreign"}},
        ListCase{"HeaderWithoutLineFeed", "[BinaryCombineData]", {"foreign"}},
        ListCase{"OtherHeader", "[binarycombinedata]\na.bcd\n", {"foreign"}},
        ListCase{"LongTextBetweenRecordsIsSkipped",
                 kHead + kPastTheBound + "\n[x]\n1\n2\n",
                 {"head a.bcd", "x|1|2"}},
        ListCase{"LongNameLineStops",
                 kHead + "[x]\n1\n2\n[" + kPastTheBound + "]\n1\n2\n[y]\n1\n2\n",
                 {"head a.bcd", "x|1|2", "too long"}},
        ListCase{"LongNumberLineStops",
                 kHead + "[x]\n" + kPastTheBound + "\n2\n[y]\n1\n2\n",
                 {"head a.bcd", "too long"}},
        ListCase{
            "LongArchiveNameStops", "[BinaryCombineData]\n" + kPastTheBound + "\n", {"too long"}}),
    [](const auto& info) { return info.param.name; });

TEST(ListReader, RecordLinesKnowWhereTheyLie) {
  const std::string text = kHead + "; c\r\n[x]\r\n10\r\n2";
  ListReader list(test_support::string_source(text));
  ASSERT_TRUE(list.read_head());
  ListRecord record;
  ASSERT_TRUE(list.next(record));
  // The name line's range takes in its CR LF, not just the bracketed name.
  EXPECT_EQ(text.substr(record.name_line.begin, record.name_line.end - record.name_line.begin),
            "[x]\r\n");
  EXPECT_EQ(text.substr(record.offset_line.begin), "10\r\n2");
  EXPECT_EQ(record.offset_line.ending, "\r\n");
  // The size line has no line end, so its range stops at the text's size and its ending is empty.
  EXPECT_EQ(record.size_line.end, static_cast<std::int64_t>(text.size()));
  EXPECT_EQ(record.size_line.ending, "");
  EXPECT_EQ(list.header().ending, "\n");
}

}  // namespace
}  // namespace bcd
