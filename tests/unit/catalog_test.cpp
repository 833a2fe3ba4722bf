// The run's language as a locale or --lang names it, and the parser's English
// reasons put into it.
#include "lang/catalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct LocaleCase {
  std::string code;
  std::optional<std::string> language;  // the catalog's code, none for English by default
};

class LanguageOf : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageOf, PicksTheCatalog) {
  const LocaleCase& c = GetParam();
  std::optional<std::size_t> found = bcd::lang::language_of(c.code);
  if (!c.language) {
    EXPECT_FALSE(found) << c.code;
    return;
  }
  ASSERT_TRUE(found) << c.code;
  bcd::lang::choose_language(*found);
  EXPECT_EQ(bcd::lang::chosen_code(), *c.language);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageOf,
    ::testing::Values(LocaleCase{"ja", "ja"}, LocaleCase{"ja_JP.UTF-8", "ja"},
                      LocaleCase{"ja-JP", "ja"}, LocaleCase{"JA", "ja"},
                      LocaleCase{"ja_JP.eucJP@x", "ja"}, LocaleCase{"en_US.UTF-8", "en"},
                      LocaleCase{"C", std::nullopt}, LocaleCase{"POSIX", std::nullopt},
                      LocaleCase{"C.UTF-8", std::nullopt}, LocaleCase{"", std::nullopt},
                      LocaleCase{"jav", std::nullopt}, LocaleCase{"fr_FR", std::nullopt}));

struct ReasonCase {
  std::string english;   // as the parser words it
  std::string japanese;  // as bcdtool shows it in Japanese
};

class ParserReason : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ParserReason, TranslatedWhole) {
  const ReasonCase& c = GetParam();
  bcd::lang::choose_language(*bcd::lang::language_of("ja"));
  EXPECT_EQ(bcd::lang::translated(c.english, "cli."), c.japanese);
  bcd::lang::choose_language(*bcd::lang::language_of("en"));
  EXPECT_EQ(bcd::lang::translated(c.english, "cli."), c.english);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, ParserReason,
    ::testing::Values(
        // The entry with the most fixed words wins over "%s is required".
        ReasonCase{"A subcommand is required", "コマンドを指定してください"},
        ReasonCase{"PATH is required", "PATH を指定してください"},
        ReasonCase{"--overwrite excludes --skip-existing",
                   "--overwrite と --skip-existing は同時に指定できません"},
        // A value holding the words of the entry still fills one %s.
        ReasonCase{"The following argument was not expected: x excludes y",
                   "予期しない引数です: x excludes y"},
        // Too long to try every split of: the parser's words.
        ReasonCase{"The following argument was not expected: " + std::string(5000, ':'),
                   "The following argument was not expected: " + std::string(5000, ':')},
        // What no entry matches whole stays in the parser's words.
        ReasonCase{"Something new went wrong", "Something new went wrong"}, ReasonCase{"", ""}));

}  // namespace
