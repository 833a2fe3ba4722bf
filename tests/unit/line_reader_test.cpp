#include "extract/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(LineReader, ReadErrorEndsTheText) {
  int calls = 0;
  LineReader reader([&](std::span<char> out) -> std::ptrdiff_t {
    if (calls++ > 0) return -1;
    out[0] = 'a';
    return 1;
  });
  std::string line;
  EXPECT_TRUE(reader.next(line));
  EXPECT_EQ(line, "a");
  EXPECT_FALSE(reader.next(line));
}

}  // namespace
}  // namespace bcd
