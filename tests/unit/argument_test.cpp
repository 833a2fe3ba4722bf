/*
 * Tests two argument helpers against tables of cases. is_option_like decides from an argument's
 * first byte, and from a flag that makes a leading slash count too, whether it reads as an option.
 * clean_argument drops at most one trailing quote or backslash. When its flag is set, it reads the
 * argument as Shift JIS, so a 0x5C that follows a lead byte stays put. Failing rows print by name.
 */
#include "driver/argument.h"

#include <gtest/gtest.h>

#include <string>

namespace bcd {
namespace {

// A dash or question mark leads an option whatever the flag, so "-", "?x" and "/?" pass both ways.
TEST(OptionLike, DependsOnTheFirstByteAndThePlatform) {
  for (const char* arg : {"-h", "-", "?", "?x", "/?"}) {
    EXPECT_TRUE(is_option_like(arg, false)) << arg;
    EXPECT_TRUE(is_option_like(arg, true)) << arg;
  }
  EXPECT_FALSE(is_option_like("/games/x", false));  // an absolute path on POSIX
  EXPECT_TRUE(is_option_like("/games/x", true));
  // Only the first byte counts: a dash or "?" later on, or a drive path, is never an option, even
  // with the flag set.
  for (const char* arg : {"", "x-y", "a?", "D:\\Game"}) {
    EXPECT_FALSE(is_option_like(arg, true)) << arg;
  }
}

// shift_jis picks how arg is read; source is what clean_argument must give back.
struct CleanCase {
  std::string name;
  std::string arg;
  bool shift_jis;
  std::string source;
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const CleanCase& c, std::ostream* os) {
  *os << c.name;
}

class CleanArgument : public ::testing::TestWithParam<CleanCase> {};

// One call per row: for "D:\\Game\\\"" only the quote goes, leaving "D:\\Game\\", since a single
// trailing byte is dropped.
TEST_P(CleanArgument, DropsOneTrailingQuoteOrBackslash) {
  EXPECT_EQ(clean_argument(GetParam().arg, GetParam().shift_jis), GetParam().source);
}

// The naming lambda makes each row's name its test name, so every name must be unique and usable
// as an identifier.
INSTANTIATE_TEST_SUITE_P(
    Table, CleanArgument,
    ::testing::Values(CleanCase{"PlainDirectory", "D:\\Game", true, "D:\\Game"},
                      CleanCase{"TrailingBackslash", "D:\\Game\\", true, "D:\\Game"},
                      CleanCase{"TrailingQuote", "D:\\Game\"", true, "D:\\Game"},
                      CleanCase{"OnlyTheQuoteGoes", "D:\\Game\\\"", true, "D:\\Game\\"},
                      CleanCase{"SeveralDots", "D:\\My.Game.Data", true, "D:\\My.Game.Data"},
                      CleanCase{"Dot", ".", true, "."}, CleanCase{"DotBackslash", ".\\", true, "."},
                      CleanCase{"Empty", "", true, ""}, CleanCase{"OnlyABackslash", "\\", true, ""},
                      CleanCase{"OnlyAQuote", "\"", true, ""},
                      // The second byte of a double-byte character is not a backslash...
                      CleanCase{"ShiftJisSecondByte5C", "D:\\\x83\x5C", true, "D:\\\x83\x5C"},
                      CleanCase{"ShiftJisSecondByte5CThenBackslash", "D:\\\x83\x5C\\", true,
                                "D:\\\x83\x5C"},
                      // ...but in UTF-8 every 0x5C is one.
                      CleanCase{"Utf8ThenBackslash", "\xE3\x81\x81\\", false, "\xE3\x81\x81"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bcd
