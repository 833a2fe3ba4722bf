#include "path/path_split.h"

#include <gtest/gtest.h>

#include <string>

namespace bcd {
namespace {

struct SplitCase {
  std::string name;
  std::string path, dir, title, ext;
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class PathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, CutsIntoDirectoryTitleAndExtension) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(path_dir(c.path), c.dir);
  EXPECT_EQ(path_title(c.path), c.title);
  EXPECT_EQ(path_ext(c.path), c.ext);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathSplit,
    ::testing::Values(
        SplitCase{"DrivePath", "C:\\Game\\data.bcd", "C:\\Game\\", "data", ".bcd"},
        SplitCase{"SlashPath", "x/y.z", "x/", "y", ".z"},
        SplitCase{"DriveWithoutSeparator", "C:x.y", "C:", "x", ".y"},
        SplitCase{"MemberWithDirectory", "bg\\title.bmp", "bg\\", "title", ".bmp"},
        SplitCase{"TwoDots", "a.b.c", "", "a", ".c"}, SplitCase{"DoubleDot", "a..b", "", "a", ".b"},
        SplitCase{"TrailingDot", "a.", "", "a", "."}, SplitCase{"LeadingDot", ".a", "", ".a", ".a"},
        SplitCase{"LeadingDotAndExtension", ".a.b", "", ".a", ".b"},
        SplitCase{"Dot", ".", "", ".", "."}, SplitCase{"DotDot", "..", "", ".", "."},
        SplitCase{"LeadingDotAfterDirectory", "d/.a", "d/", ".a", ".a"},
        SplitCase{"LeadingDotAndExtensionAfterDirectory", "d/.a.b", "d/", ".a.b", ".b"},
        SplitCase{"DotInDirectoryOnly", "dir.x\\file", "dir.x\\", "file", ""},
        SplitCase{"DriveRoot", "C:\\", "C:\\", "", ""}, SplitCase{"Empty", "", "", "", ""},
        // A double-byte character whose second byte is 0x5C or 0x2E is one unit.
        SplitCase{"ShiftJisSecondByte5C", "\x95\x5C\x8E\x86.bmp", "", "\x95\x5C\x8E\x86", ".bmp"},
        SplitCase{"ShiftJisSecondByte5CAfterDirectory", "d\\\x83\x5C.x", "d\\", "\x83\x5C", ".x"},
        // A lead byte at the very end stands alone, so the backslash before it counts.
        SplitCase{"LeadByteAtTheEnd", "a\\\x95", "a\\", "\x95", ""},
        // Half-width katakana (0xA1-0xDF) are single bytes.
        SplitCase{"HalfWidthKatakana", "\xB1\\b.c", "\xB1\\", "b", ".c"}),
    [](const auto& info) { return info.param.name; });

TEST(PathTail, IsEverythingAfterTheLastSeparator) {
  EXPECT_EQ(path_tail("bg\\a.b.c"), "a.b.c");
  EXPECT_EQ(path_tail("..\\x.bin"), "x.bin");
  EXPECT_EQ(path_tail("C:\\"), "");
  EXPECT_EQ(path_tail("\x95\x5C\x8E\x86.bmp"), "\x95\x5C\x8E\x86.bmp");
}

// In UTF-8 "あ" is E3 81 82: read as Shift_JIS pairs, 0x82 would take the
// backslash after it as its second byte.
TEST(PathTitle, OfUtf8TextTakesEveryByteAlone) {
  const std::string program = "C:\\\xE3\x81\x82\\tool.v1.exe";
  EXPECT_EQ(path_title(program, false), "tool");
  EXPECT_NE(path_title(program, true), "tool");
  EXPECT_EQ(path_title("\xE3\x82\xBD.exe", false), "\xE3\x82\xBD");
}

TEST(SingleComponent, RefusesNamesThatLeaveOrNameNoFile) {
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:x", "\\"}) {
    EXPECT_FALSE(is_single_component(bad)) << bad;
  }
  for (const char* good : {"a", "...", ".cfg", "a..b", "\x95\x5C"}) {
    EXPECT_TRUE(is_single_component(good)) << good;
  }
}

}  // namespace
}  // namespace bcd
