#include "extract/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/string_source.h"

namespace bcd {
namespace {

// All lines of `text`, read through a buffer of `buffer_size` bytes.
std::vector<std::string> lines_of(const std::string& text, std::size_t buffer_size) {
  LineReader reader(test_support::string_source(text), buffer_size);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

struct LineCase {
  std::string name;
  std::string text;
  std::vector<std::string> lines;
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class LineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineReading, GivesTheSameLinesWhateverTheBufferSize) {
  for (std::size_t buffer : {1u, 3u, 4096u}) {
    EXPECT_EQ(lines_of(GetParam().text, buffer), GetParam().lines) << "buffer " << buffer;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineReading,
    ::testing::Values(
        LineCase{"Empty", "", {}}, LineCase{"LastLineWithoutLineFeed", "a\nb", {"a\n", "b"}},
        LineCase{"BlankLines", "\n\n", {"\n", "\n"}},
        LineCase{"CrDroppedEverywhere", "a\r\nb\rc\r\n", {"a\n", "bc\n"}},
        LineCase{"CrOnlyFileIsEmpty", "\r\r", {}},
        LineCase{"EndOfTextByteEndsEverything",
                 "a\nb\x1A"
                 "c\nd\n",
                 {"a\n", "b"}},
        LineCase{"EndOfTextAtLineStart",
                 "a\n\x1A"
                 "b\n",
                 {"a\n"}},
        LineCase{"ZeroByteCutsTheLineAndItsLineFeed", std::string("ab\0cd\nx\n", 8), {"ab", "x\n"}},
        LineCase{"LongLinesStayWhole",
                 std::string(10000, 'x') + "\ny",
                 {std::string(10000, 'x') + "\n", "y"}}),
    [](const auto& info) { return info.param.name; });

// Each line's file range, its line end and where the text ends, read
// through a buffer of `buffer_size` bytes: "begin-end:ending" per line, then
// "|text_end".
std::string ranges_of(const std::string& text, std::size_t buffer_size) {
  LineReader reader(test_support::string_source(text), buffer_size);
  std::string out, line;
  while (reader.next(line)) {
    out += std::to_string(reader.line_begin()) + "-" + std::to_string(reader.line_end()) + ":";
    for (char c : reader.line_ending()) out += c == '\r' ? "R" : "N";
    out += " ";
  }
  return out + "|" + std::to_string(reader.text_end());
}

struct RangeCase {
  std::string name;
  std::string text;
  std::string ranges;
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name;
}

class LineRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LineRanges, TileTheFileWhateverTheBufferSize) {
  for (std::size_t buffer : {1u, 2u, 4096u}) {
    EXPECT_EQ(ranges_of(GetParam().text, buffer), GetParam().ranges) << "buffer " << buffer;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineRanges,
    ::testing::Values(RangeCase{"Empty", "", "|0"},
                      RangeCase{"LfAndCrLf", "ab\ncd\r\n\r\r\n", "0-3:N 3-7:RN 7-10:RRN |10"},
                      RangeCase{"CrInsideIsNoLineEnd", "1\r2\n", "0-4:N |4"},
                      RangeCase{"LastLineWithoutLineFeed", "a\nb\r", "0-2:N 2-4:R |4"},
                      RangeCase{"TrailingCrsAfterTheLastLine", "a\n\r\r", "0-2:N |4"},
                      RangeCase{"EndOfTextStopsTheText", "a\nbc\x1A\nd\n", "0-2:N 2-4: |4"},
                      RangeCase{"ZeroByteKeepsItsBytesInTheRange", std::string("a\0b\r\nc", 6),
                                "0-5:RN 5-6: |6"}),
    [](const auto& info) { return info.param.name; });

// What the reader tells about each line besides its bytes.
struct LineFacts {
  std::string line;
  bool too_long = false;
  std::int64_t begin = 0, end = 0;
  friend bool operator==(const LineFacts&, const LineFacts&) = default;
  friend std::ostream& operator<<(std::ostream& os, const LineFacts& f) {
    return os << '"' << f.line << "\" " << f.too_long << " [" << f.begin << ", " << f.end << ")";
  }
};

std::vector<LineFacts> facts_of(const std::string& text, std::size_t buffer_size,
                                std::size_t max_line) {
  LineReader reader(test_support::string_source(text), buffer_size, max_line);
  std::vector<LineFacts> facts;
  std::string line;
  while (reader.next(line)) {
    facts.push_back({line, reader.line_too_long(), reader.line_begin(), reader.line_end()});
  }
  EXPECT_FALSE(reader.failed());
  return facts;
}

struct BoundCase {
  std::string name;
  std::string text;
  std::vector<LineFacts> lines;  // read with max_line 4
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const BoundCase& c, std::ostream* os) {
  *os << c.name;
}

class BoundedLines : public ::testing::TestWithParam<BoundCase> {};

// A line past the bound keeps its first bytes, says so, and leaves the next
// line in step; every line tells where its raw bytes lie in the file.
TEST_P(BoundedLines, KeepTheBoundAndTellWhereEachLineLies) {
  for (std::size_t buffer : {1u, 3u, 4096u}) {
    EXPECT_EQ(facts_of(GetParam().text, buffer, 4), GetParam().lines) << "buffer " << buffer;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundedLines,
    ::testing::Values(
        BoundCase{"WithinTheBound", "abc\nd", {{"abc\n", false, 0, 4}, {"d", false, 4, 5}}},
        BoundCase{"ExactlyTheBoundKeepsItsLineFeed", "abcd\n", {{"abcd\n", false, 0, 5}}},
        BoundCase{"LongerLineIsCutAndTheNextStaysInStep",
                  "abcdefgh\nxy\n",
                  {{"abcd", true, 0, 9}, {"xy\n", false, 9, 12}}},
        BoundCase{"CrBytesDoNotCountButLieInTheLine",
                  "a\r\r\r\rb\r\n\r\nc",
                  {{"ab\n", false, 0, 8}, {"\n", false, 8, 10}, {"c", false, 10, 11}}},
        BoundCase{"LongLastLineWithoutLineFeed", "abcdefgh", {{"abcd", true, 0, 8}}},
        BoundCase{"ZeroByteBeforeTheBoundIsNoOverflow",
                  std::string("ab\0cdefg\nx", 10),
                  {{"ab", false, 0, 9}, {"x", false, 9, 10}}},
        BoundCase{"EndOfTextByteEndsTheLastLine",
                  "ab\ncd\x1A"
                  "ef\n",
                  {{"ab\n", false, 0, 3}, {"cd", false, 3, 5}}}),
    [](const auto& info) { return info.param.name; });

// A source whose reads give `good` in pieces of three bytes, then fail.
LineReader::ReadFn failing_after(std::string good) {
  return [good, pos = std::size_t{0}](std::span<char> out) mutable -> std::ptrdiff_t {
    if (pos >= good.size()) return -1;
    std::size_t n = std::min({out.size(), std::size_t{3}, good.size() - pos});
    std::copy_n(good.data() + pos, n, out.data());
    pos += n;
    return static_cast<std::ptrdiff_t>(n);
  };
}

// A failed read is told apart from the end of the text, and the line it cut
// short is not given out: its "1" may have been "100".
TEST(LineReader, ReadErrorIsNoEndOfText) {
  LineReader reader(failing_after("a\nbc\n1"));
  std::string line;
  EXPECT_TRUE(reader.next(line));
  EXPECT_EQ(line, "a\n");
  EXPECT_TRUE(reader.next(line));
  EXPECT_EQ(line, "bc\n");
  EXPECT_FALSE(reader.failed());
  EXPECT_FALSE(reader.next(line));
  EXPECT_TRUE(reader.failed());
  EXPECT_EQ(line, "");
  EXPECT_FALSE(reader.next(line));
}

}  // namespace
}  // namespace bcd
