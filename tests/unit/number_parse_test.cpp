/*
 * Table test of parse_count, which reads a decimal count from the start of a line. It skips
 * leading space, tab, vertical tab and form feed, takes an optional sign, then reads digits up to
 * the first other byte.
 */
#include "extract/number_parse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bcd {
namespace {

struct NumberCase {
  std::string name;
  std::string line;
  // std::nullopt marks a refused count; a line with no digits reads as 0, not as refused.
  std::optional<std::int32_t> value;
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name;
}

class NumberParse : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberParse, ReadsDecimalCounts) {
  EXPECT_EQ(parse_count(GetParam().line), GetParam().value);
}

// The limit is 2147483647, counted after any leading zeros. 2147483648 is refused, and so is
// 4294967296, which is 2^32 and would become 0 if kept in 32 bits. Every negative value except -0
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberParse,
    ::testing::Values(NumberCase{"Zero", "0\n", 0}, NumberCase{"Plain", "1200\n", 1200},
                      NumberCase{"LeadingBlanksAndPlus", " \t\v\f+42", 42},
                      NumberCase{"StopsAtTheFirstNonDigit", "12abc", 12},
                      NumberCase{"Empty", "", 0}, NumberCase{"NoDigits", "abc", 0},
                      NumberCase{"SignAlone", "+", 0}, NumberCase{"BlankAfterSign", "- 5", 0},
                      NumberCase{"MinusZero", "-0", 0},
                      NumberCase{"NoByteFrom80UpIsWhiteSpace",
                                 "\xA0"
                                 "5",
                                 0},
                      NumberCase{"Largest", "2147483647", 2147483647},
                      NumberCase{"LargestWithLeadingZeros", "0002147483647", 2147483647},
                      NumberCase{"OnePastTheLargest", "2147483648", std::nullopt},
                      NumberCase{"TwentyDigits", "99999999999999999999", std::nullopt},
                      NumberCase{"WouldWrapToZero", "4294967296", std::nullopt},
                      NumberCase{"MinusOne", "-1", std::nullopt},
                      NumberCase{"Smallest32Bit", "-2147483648", std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bcd
