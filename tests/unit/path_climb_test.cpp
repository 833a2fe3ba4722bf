/*
 * Checks climbs_above_start against a table of relative paths. Each named case says whether
 * following its ".." steps from the starting folder ever leads above it. The cases cover both
 * separators, doubled separators and ".", names Windows trims down to "..", and a double-byte
 * character whose second byte is a backslash.
 */
#include "path/path_climb.h"

#include <gtest/gtest.h>

#include <string>

namespace bcd {
namespace {

// One table row. The name becomes the test's suffix and is all that PrintTo shows; climbs is the
// expected answer for path.
struct ClimbCase {
  std::string name;
  std::string path;
  bool climbs;
};

void PrintTo(const ClimbCase& c, std::ostream* os) {
  *os << c.name;
}

class PathClimb : public ::testing::TestWithParam<ClimbCase> {};

TEST_P(PathClimb, TellsWhetherDotDotLeadsAboveTheStart) {
  EXPECT_EQ(climbs_above_start(GetParam().path), GetParam().climbs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathClimb,
    ::testing::Values(ClimbCase{"PlainName", "data.bcd", false},
                      ClimbCase{"Subfolder", "sub\\data.bcd", false},
                      ClimbCase{"UpAndDownAgain", "sub\\..\\data.bcd", false},
                      ClimbCase{"DotDotFirst", "..\\data.bcd", true},
                      ClimbCase{"TwoUpFromOneDown", "sub/../../data.bcd", true},
                      ClimbCase{"DotsAndDoubledSeparatorsStay", ".\\sub\\\\.\\..\\x", false},
                      ClimbCase{"LeadingSeparatorIsNoStepDown", "\\..\\x", true},
                      ClimbCase{"DotDotAtTheEnd", "sub\\..\\..", true},
                      // Windows drops trailing dots and blanks: these read as "..".
                      ClimbCase{"ThreeDots", "...\\x", true},
                      ClimbCase{"DotDotBlank", ".. \\x", true},
                      ClimbCase{"NameEndingInDots", "a..\\..\\x", false},
                      // 0x95 0x5C is one character: its second byte separates nothing.
                      ClimbCase{"TrailByteBackslashIsNoSeparator", "\x95\\..\\..\\x", false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bcd
