/*
 * Table tests for three Shift_JIS name checks. is_packable_name decides whether a record name may
 * be packed, given the file's name on disk. letter_case_key gives equal keys just when two names
 * differ only in letter case. archive_stays_beside_list accepts an archive name at most one folder
 * below its list. In every table the row's name is both the test's suffix and, through PrintTo,
 * its printed form.
 */
#include "pack/member_name.h"

#include <gtest/gtest.h>

#include <string>

#include "support/iconv_text.h"

namespace bcd {
namespace {

struct NameCase {
  std::string name;
  std::string sjis;    // the record's name, Shift_JIS
  std::string native;  // the file's name on disk
  bool packable;
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

class PackableName : public ::testing::TestWithParam<NameCase> {};

// In same() rows the record and disk names are the same bytes, so only the name rules decide. The
// last two rows pair Shift_JIS bytes with a UTF-8 disk name, and only the row whose disk name is
// the record name converted passes.
TEST_P(PackableName, OnlyWhenBcdunpackGivesItBack) {
  EXPECT_EQ(is_packable_name(GetParam().sjis, GetParam().native), GetParam().packable);
}

// Builds a row for a name that is the same bytes in Shift_JIS and on disk, as any ASCII name is.
NameCase same(std::string name, std::string bytes, bool packable) {
  return {std::move(name), bytes, bytes, packable};
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackableName,
    ::testing::Values(
        same("Plain", "voice.ja.txt", true), same("Longest", std::string(123, 'n'), true),
        same("OneTooLong", std::string(124, 'n'), false), same("Empty", "", false),
        same("Dot", ".", false), same("DotDot", "..", false),
        same("ClosingBracketStays", "a]", true), same("Backslash", "d\\a", false),
        same("Slash", "d/a", false), same("Colon", "c:a", false),
        same("CarriageReturn", "a\rb", false), same("LineFeed", "a\nb", false),
        same("EndOfText", "a\x1A", false), same("ZeroByte", std::string("a\0b", 3), false),
        same("QuestionMark", "a?.txt", false), same("Star", "*.txt", false),
        same("Quote", "a\"b", false), same("Pipe", "a|b", false), same("Angle", "a<b>", false),
        same("Tab", "a\tb", false), same("TrailingDot", "a.", false),
        same("TrailingBlank", "a ", false), same("Device", "aux", false),
        same("DeviceWithExtension", "Com1.txt", false), same("DeviceWithBlanks", "nul .txt", false),
        same("NotQuiteADevice", "com10.txt", true), same("DeviceInsideAName", "console", true),
        NameCase{"TrailByte5C", *test_support::convert("CP932", "UTF-8", "表ソ.txt"), "表ソ.txt",
                 true},
        NameCase{"OtherNativeName", *test_support::convert("CP932", "UTF-8", "表"), "ソ", false}),
    [](const auto& info) { return info.param.name; });

struct CaseKeyCase {
  std::string name;
  std::string a;  // readable
  std::string b;
  bool same_key;
};

void PrintTo(const CaseKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class LetterCaseKey : public ::testing::TestWithParam<CaseKeyCase> {};

// Shift_JIS names as Windows compares them: letter case aside, byte by
// character, so a trail byte that reads as an ASCII letter stays itself.
TEST_P(LetterCaseKey, EqualOnlyButForLetterCase) {
  // Rows are written readable in UTF-8 and converted here to the CP932 bytes the key is built
  // from. The dereference assumes each conversion succeeds.
  std::string a = *test_support::convert("CP932", "UTF-8", GetParam().a);
  std::string b = *test_support::convert("CP932", "UTF-8", GetParam().b);
  EXPECT_EQ(letter_case_key(a) == letter_case_key(b), GetParam().same_key);
}

// Folding reaches full-width Latin, Greek and Cyrillic, including a Cyrillic letter past the
// unused code in CP932's lowercase run. ア and ャ share a lead byte, and their trail bytes equal
// ASCII 'A' and 'a', so folding byte by byte would merge them.
INSTANTIATE_TEST_SUITE_P(Table, LetterCaseKey,
                         ::testing::Values(CaseKeyCase{"Ascii", "Sub\\A.TXT", "sub\\a.txt", true},
                                           CaseKeyCase{"FullWidthLatin", "ａｚ", "ＡＺ", true},
                                           CaseKeyCase{"Greek", "α", "Α", true},
                                           CaseKeyCase{"Cyrillic", "ая", "АЯ", true},
                                           CaseKeyCase{"CyrillicPastTheGap", "о", "О", true},
                                           CaseKeyCase{"TrailByteThatReadsAsALetter", "ア", "ャ",
                                                       false},
                                           CaseKeyCase{"KanaHasNoCase", "あ", "ア", false},
                                           CaseKeyCase{"DifferentLetters", "a", "b", false}),
                         [](const auto& info) { return info.param.name; });

struct ArchiveCase {
  std::string name;
  std::string archive;
  bool stays;
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const ArchiveCase& c, std::ostream* os) {
  *os << c.name;
}

class ArchiveName : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(ArchiveName, StaysBesideItsList) {
  EXPECT_EQ(archive_stays_beside_list(GetParam().archive), GetParam().stays);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArchiveName,
    ::testing::Values(
        ArchiveCase{"Plain", "data.bcd", true}, ArchiveCase{"OneFolderDown", "dat\\data.bcd", true},
        ArchiveCase{"SlashToo", "dat/data.bcd", true},
        ArchiveCase{"TwoFoldersDown", "a\\b\\data.bcd", false},
        ArchiveCase{"Parent", "..\\data.bcd", false}, ArchiveCase{"Root", "\\data.bcd", false},
        ArchiveCase{"Drive", "C:data.bcd", false}, ArchiveCase{"DriveRoot", "C:\\data.bcd", false},
        ArchiveCase{"FolderOnly", "dat\\", false}, ArchiveCase{"Empty", "", false},
        ArchiveCase{"TrailByte5CIsNoSeparator", "\x95\\.bcd", true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bcd
