/*
 * Checks PatternMatcher's selection of archive member paths. Each table row builds a matcher from
 * one pattern, asks whether it wants one member, and checks that unmatched() is empty exactly when
 * the member was wanted, so a hit is also counted against its pattern. The rows cover "*", "?",
 * bracket sets, either separator, folder patterns that select their contents, anchoring by a
 * separator, "**", a many-star pattern against a long name, and Shift_JIS double-byte characters.
 * The last test checks counting over several patterns and that an empty pattern list selects
 * everything.
 */
#include "tool/pattern_matcher.h"

#include <gtest/gtest.h>

#include <string>

namespace bcd::tool {
namespace {

// Pattern and member are raw Shift_JIS bytes. The members in the table use backslashes, while the
// patterns use either separator.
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
  // The constructor takes a list of patterns; with one pattern, unmatched() can only hold index 0.
  PatternMatcher matcher({GetParam().pattern});
  EXPECT_EQ(matcher.wants(GetParam().member), GetParam().wanted);
  // unmatched() lists patterns that nothing has selected so far, so after this single query it is
  // empty only if this member was wanted.
  EXPECT_EQ(matcher.unmatched().empty(), GetParam().wanted);
}

// The backtracking rows matter: "StarBacktracks" needs a star to give back characters, and
// "ManyStarsNoBlowUp" would take time growing with each star if every star retried every split.
INSTANTIATE_TEST_SUITE_P(
    Table, Wildcards,
    ::testing::Values(
        MatchCase{"Literal", "bg/a.bmp", "bg\\a.bmp", true},
        MatchCase{"EitherSeparator", "bg\\a.bmp", "bg/a.bmp", true},
        MatchCase{"StarInAPart", "bg/*.bmp", "bg\\title.bmp", true},
        MatchCase{"StarNeverCrossesAFolder", "bg/*.bmp", "bg\\sub\\a.bmp", false},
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
        MatchCase{"LetterCaseCounts", "A.txt", "a.txt", false},
        // Without a separator, a name in any folder, as .gitignore has it.
        MatchCase{"NameAloneInAnyFolder", "*.bmp", "bg\\title.bmp", true},
        MatchCase{"NameAloneAtTheTop", "title.bmp", "title.bmp", true},
        MatchCase{"NameAloneDeepDown", "title.bmp", "a\\b\\title.bmp", true},
        MatchCase{"NameAloneIsAWholePart", "itle.bmp", "bg\\title.bmp", false},
        MatchCase{"NameAloneSelectsAFolderAnywhere", "sub", "bg\\sub\\a.bmp", true},
        // With one, the whole path from the archive's folder.
        MatchCase{"PathFromTheTopOnly", "b/title.bmp", "a\\b\\title.bmp", false},
        MatchCase{"LeadingSeparatorAnchors", "/title.bmp", "bg\\title.bmp", false},
        MatchCase{"LeadingSeparatorAtTheTop", "/title.bmp", "title.bmp", true},
        MatchCase{"ClosingSeparatorNamesFoldersOnly", "bg/", "bg", false},
        MatchCase{"ClosingSeparatorFolderAnywhere", "bg/", "x\\bg\\a", true},
        // "**" crosses folders; "**/" stands for whole folders or none.
        MatchCase{"DoubleStarCrossesFolders", "bg/**.bmp", "bg\\a\\b.bmp", true},
        MatchCase{"DoubleStarFoldersNone", "a/**/b.txt", "a\\b.txt", true},
        MatchCase{"DoubleStarFoldersSeveral", "a/**/b.txt", "a\\x\\y\\b.txt", true},
        MatchCase{"DoubleStarFoldersAreWhole", "a/**/b.txt", "a\\xb.txt", false},
        MatchCase{"LeadingDoubleStar", "**/b.txt", "x\\b.txt", true},
        MatchCase{"ClosingDoubleStarSelectsBelow", "bg/**", "bg\\a\\b", true},
        MatchCase{"ClosingDoubleStarIsNotTheFolderFile", "bg/**", "bg", false},
        MatchCase{"DoubleStarAloneIsEverything", "**", "a\\b\\c", true},
        // Many stars against a long name that fails at its end: no
        // backtracking that grows with each star.
        MatchCase{"ManyStarsNoBlowUp", "**a**a**a**a**a**a**a**b", std::string(3000, 'a'), false},
        // Shift_JIS: a double-byte character is one, in sets and ranges too.
        MatchCase{"JapaneseNameInAFolder", "\x83\x65*", "ev\\\x83\x65\x83X\x83g.txt", true},
        MatchCase{"DoubleByteRange", "[\x83\x41-\x83\x93]*.txt", "\x83\x65\x83X\x83g.txt", true},
        MatchCase{"DoubleByteOutsideRange", "[\x83\x41-\x83\x5F]*.txt", "\x83\x65\x83X\x83g.txt",
                  false},
        MatchCase{"DoubleByteBackslashClosesNoFolder", "\x83\\", "\x83\\", true}),
    [](const auto& info) { return info.param.name; });

// Three patterns, the second absent. unmatched() returns, in order, the indices of patterns no
// query has selected, and an absent pattern counts as one that never matched.
TEST(PatternMatcher, CountsHitsOfEachPattern) {
  PatternMatcher matcher({std::string("a*"), std::nullopt, std::string("b")});
  EXPECT_TRUE(matcher.wants("ab"));
  EXPECT_FALSE(matcher.wants("c"));
  // "ab" is selected only by "a*"; a name-only "b" must match a whole name, so it never fits, and
  // "c" fits none.
  EXPECT_EQ(matcher.unmatched(), (std::vector<std::size_t>{1, 2}));
  // With no patterns at all, the matcher selects every member.
  PatternMatcher everything({});
  EXPECT_TRUE(everything.wants("anything"));
}

}  // namespace
}  // namespace bcd::tool
