#include "path/member_path.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace bcd {
namespace {

struct PathCase {
  std::string name;
  std::string entry;  // Shift_JIS
  MemberPathFault fault;
  // Left empty for the faulted rows, since the test expects them to yield no parts.
  std::vector<std::string> parts = {};
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class MemberPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(MemberPaths, StayInsideTheArchivesFolder) {
  MemberPath path = member_path(GetParam().entry);
  EXPECT_EQ(path.fault, GetParam().fault);
  EXPECT_EQ(path.parts, GetParam().parts);
}

// A backslash after a lead byte belongs to its character, so "\x95\\\\a" splits only once. Empty,
// "." and blank parts give empty_part, while ".." and ".. ." give climbs. A leading separator is
// absolute, any colon counts as drive, and device names match in any case or with an extension,
// but not inside a longer word.
INSTANTIATE_TEST_SUITE_P(
    Table, MemberPaths,
    ::testing::Values(
        PathCase{"PlainName", "a.txt", MemberPathFault::none, {"a.txt"}},
        PathCase{"BothSeparators", "bg\\ev/a.txt", MemberPathFault::none, {"bg", "ev", "a.txt"}},
        PathCase{"TrailByteIsNoSeparator", "\x95\\\\a", MemberPathFault::none, {"\x95\\", "a"}},
        PathCase{"DotsInsideAName", "a..b", MemberPathFault::none, {"a..b"}},
        PathCase{"Empty", "", MemberPathFault::empty_part},
        PathCase{"TwoSeparators", "bg\\\\a", MemberPathFault::empty_part},
        PathCase{"TrailingSeparator", "bg\\", MemberPathFault::empty_part},
        PathCase{"Dot", "bg\\.\\a", MemberPathFault::empty_part},
        PathCase{"BlankPart", "bg\\ \\a", MemberPathFault::empty_part},
        PathCase{"StepUp", "..\\a", MemberPathFault::climbs},
        PathCase{"StepUpAndDownAgain", "bg\\..\\a", MemberPathFault::climbs},
        PathCase{"DotsAndBlanksWindowsReadsAsAStepUp", "bg\\.. .\\a", MemberPathFault::climbs},
        PathCase{"Root", "\\a", MemberPathFault::absolute},
        PathCase{"RootBySlash", "/a", MemberPathFault::absolute},
        PathCase{"Drive", "C:a", MemberPathFault::drive},
        PathCase{"StreamColon", "a.txt:s", MemberPathFault::drive},
        PathCase{"Device", "bg\\con", MemberPathFault::device},
        PathCase{"DeviceWithExtension", "NUL.txt", MemberPathFault::device},
        PathCase{"NumberedDevice", "com1", MemberPathFault::device},
        PathCase{"LongerThanADevice", "console", MemberPathFault::none, {"console"}}),
    [](const auto& info) { return info.param.name; });

// The extraction keeps its archive's folder in front and splits each
// member's name after it: a refused name must leave that folder alone.
TEST(MemberPaths, SplitAppendsAfterWhatIsThereAndTakesItsPartsBackOnAFault) {
  std::vector<std::string_view> parts = {"data"};
  EXPECT_EQ(split_member_path("bg\\a.txt", parts), MemberPathFault::none);
  EXPECT_EQ(parts, (std::vector<std::string_view>{"data", "bg", "a.txt"}));
  // Cuts back to the folder alone, as before the next member is split.
  parts.resize(1);
  EXPECT_EQ(split_member_path("bg\\..\\a.txt", parts), MemberPathFault::climbs);
  EXPECT_EQ(parts, (std::vector<std::string_view>{"data"}));
}

TEST(MemberPaths, ShownWithOneSeparator) {
  EXPECT_EQ(with_separator("bg\\ev/a", '/'), "bg/ev/a");
  // The trail byte after 0x95 is kept as it is; only the real slash becomes a backslash.
  EXPECT_EQ(with_separator("\x95\\/a", '\\'), "\x95\\\\a");
}

}  // namespace
}  // namespace bcd
