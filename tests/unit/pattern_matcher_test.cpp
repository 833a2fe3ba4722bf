#include "tool/pattern_matcher.h"

#include <gtest/gtest.h>

#include <string>

namespace bcd::tool {
namespace {

struct MatchCase {
  std::string name;
  std::string pattern;  // Shift_JIS
  std::string member;   // Shift_JIS
  bool wanted;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name;
}

class Wildcards : public ::testing::TestWithParam<MatchCase> {};

// Through the matcher, so a pattern naming a folder selects what is in it.
TEST_P(Wildcards, SelectAsTheShellAndTarDo) {
  PatternMatcher matcher({GetParam().pattern});
  EXPECT_EQ(matcher.wants(GetParam().member), GetParam().wanted);
  EXPECT_EQ(matcher.unmatched().empty(), GetParam().wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Wildcards,
    ::testing::Values(MatchCase{"Literal", "bg/a.bmp", "bg\\a.bmp", true},
                      MatchCase{"EitherSeparator", "bg\\a.bmp", "bg/a.bmp", true},
                      MatchCase{"StarInAPart", "bg/*.bmp", "bg\\title.bmp", true},
                      MatchCase{"StarNeverCrossesAFolder", "*.bmp", "bg\\title.bmp", false},
                      MatchCase{"StarMatchesNothingToo", "a*", "a", true},
                      MatchCase{"StarBacktracks", "*a*b", "xaxab", true},
                      MatchCase{"QuestionIsOneCharacter", "?.txt", "a.txt", true},
                      MatchCase{"QuestionIsNoSeparator", "bg?a", "bg\\a", false},
                      MatchCase{"QuestionTakesADoubleByteCharacter", "?.txt",
                                "\x83"
                                "e.txt",
                                true},
                      MatchCase{"SetOfCharacters", "[abc].txt", "b.txt", true},
                      MatchCase{"NegatedSet", "[!abc].txt", "b.txt", false},
                      MatchCase{"CaretNegatesToo", "[^abc].txt", "d.txt", true},
                      MatchCase{"Range", "[a-c]*", "cat", true},
                      MatchCase{"BracketFirstInASet", "[]x]", "]", true},
                      MatchCase{"StarInASetIsLiteral", "[*]", "*", true},
                      MatchCase{"UnclosedBracketIsLiteral", "[ab", "[ab", true},
                      MatchCase{"TrailByteIsNoSeparator", "\x83\\*", "\x83\\x", true},
                      MatchCase{"FolderSelectsItsMembers", "bg", "bg\\sub\\a.bmp", true},
                      MatchCase{"WildcardFolderSelectsItsMembers", "b?", "bg\\a.bmp", true},
                      MatchCase{"PartOfANameSelectsNothing", "b", "bg\\a.bmp", false},
                      MatchCase{"LetterCaseCounts", "A.txt", "a.txt", false}),
    [](const auto& info) { return info.param.name; });

TEST(PatternMatcher, CountsHitsOfEachPattern) {
  PatternMatcher matcher({std::string("a*"), std::nullopt, std::string("b")});
  EXPECT_TRUE(matcher.wants("ab"));
  EXPECT_FALSE(matcher.wants("c"));
  EXPECT_EQ(matcher.unmatched(), (std::vector<std::size_t>{1, 2}));
  PatternMatcher everything({});
  EXPECT_TRUE(everything.wants("anything"));
}

}  // namespace
}  // namespace bcd::tool
