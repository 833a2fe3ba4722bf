// Telling Shift_JIS text, UTF-8 text and data apart, for the pack warnings.
#include "pack/text_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "pack/leftover_files.h"

namespace bcd {
namespace {

// One row with the three expected answers for its bytes. shift_jis and shift_jis_any are the same
// call with the second argument true and false; in this table they differ only on rows holding no
// double-byte character, such as ASCII, half-width kana or empty text.
struct TextCase {
  std::string name;
  std::string bytes;
  bool shift_jis;      // is_shift_jis_text, double-byte characters needed
  bool shift_jis_any;  // is_shift_jis_text, plain ASCII enough
  bool utf8_beyond;    // is_utf8_beyond_ascii
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class TextKind : public ::testing::TestWithParam<TextCase> {};

// Each row runs all three checks, so a row also records how each encoding reads bytes meant as the
// other.
TEST_P(TextKind, ReadAsMeant) {
  const TextCase& c = GetParam();
  EXPECT_EQ(is_shift_jis_text(c.bytes, true), c.shift_jis);
  EXPECT_EQ(is_shift_jis_text(c.bytes, false), c.shift_jis_any);
  EXPECT_EQ(is_utf8_beyond_ascii(c.bytes), c.utf8_beyond);
}

// Valid UTF-8 can also be valid Shift_JIS, so a two-byte UTF-8 form may read as kana and a cut or
// overlong one as kanji. In these rows is_utf8_beyond_ascii is true only for well-formed UTF-8
// holding a non-ASCII character.
INSTANTIATE_TEST_SUITE_P(
    Table, TextKind,
    ::testing::Values(TextCase{"ShiftJisKanjiTrail5C", "\x95\x5C\x8E\xA6\r\n", true, true, false},
                      TextCase{"HalfWidthKana", "\xB1\xB2", false, true, false},
                      TextCase{"Ascii", "plain text\n", false, true, false},
                      TextCase{"Empty", "", false, true, false},
                      TextCase{"NulIsData", std::string("\x82\xA0\0", 3), false, false, false},
                      TextCase{"LeadByteAtTheEnd", "\x82\xA0\x82", false, false, false},
                      TextCase{"BadTrailByte", "\x82\x20", false, false, false},
                      TextCase{"UnusedByte", "\x82\xA0\xFD", false, false, false},
                      TextCase{"Utf8Japanese", "\xE5\x8F\xB0\xE8\xA9\x9E", false, false, true},
                      TextCase{"Utf8AccentReadsAsKana", "caf\xC3\xA9", false, true, true},
                      TextCase{"Utf8CutReadsAsKanji", "\xE5\x8F", true, true, false},
                      TextCase{"Utf8Overlong", "\xC0\xAF", false, true, false},
                      TextCase{"Utf8OverlongOfThree", "\xE0\x80\xAF", true, true, false},
                      TextCase{"Utf8Surrogate", "\xED\xA0\x80", false, false, false},
                      TextCase{"Utf8PastTheLastCodePoint", "\xF4\x90\x80\x80", false, false, false},
                      TextCase{"Utf8OverlongOfFour", "\xF0\x8F\xBF\xBF", true, true, false},
                      TextCase{"Utf8LastCodePoint", "\xF4\x8F\xBF\xBF", true, true, true}),
    [](const auto& info) { return info.param.name; });

// The third argument says the bytes may be a prefix cut from longer text. In that case a lead byte
// at the very end is allowed, since its second byte may follow; without it, the same bytes fail.
TEST(TextKind, ShiftJisCutByThePrefixMayEndInALeadByte) {
  EXPECT_TRUE(is_shift_jis_text("\x82\xA0\x82", true, true));
  EXPECT_FALSE(is_shift_jis_text("\x82\xA0\x82", true, false));
}

// A member is fed in pieces: what a piece's end cuts counts as whole.
TEST(TextKind, PiecesCutAnywhereGiveTheSameFacts) {
  // Mixes a byte order mark, a double-byte character, a CRLF, multibyte UTF-8 and a bare LF, so
  // the cut points fall inside each kind of sequence.
  const std::string text = "\xEF\xBB\xBF\x95\x5C\r\n\xE5\x8F\xB0\n";
  TextScan whole;
  whole.feed(text);
  // cut runs up to size inclusive, so an empty first piece and an empty second piece are both
  // tried.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    TextScan pieces;
    pieces.feed(text.substr(0, cut));
    pieces.feed(text.substr(cut));
    EXPECT_EQ(pieces.byte_order_mark(), whole.byte_order_mark()) << cut;
    EXPECT_EQ(pieces.crlf(), whole.crlf()) << cut;
    EXPECT_EQ(pieces.bare_lf(), whole.bare_lf()) << cut;
    EXPECT_EQ(pieces.utf8_beyond_ascii(), whole.utf8_beyond_ascii()) << cut;
    EXPECT_EQ(pieces.shift_jis(false), whole.shift_jis(false)) << cut;
  }
  // Only the marks and line ends are pinned to values; the encoding answers need only agree with
  // the whole-text feed.
  EXPECT_TRUE(whole.byte_order_mark());
  EXPECT_TRUE(whole.crlf());
  EXPECT_TRUE(whole.bare_lf());
}

// Both UTF-16 marks count as well as the UTF-8 one, but only a complete mark does. A bare LF is
// one without a CR before it, even at the very start, and LF followed by CR is not a CRLF.
TEST(TextKind, MarksAndLineEnds) {
  EXPECT_TRUE(begins_with_byte_order_mark("\xEF\xBB\xBFtext"));
  EXPECT_TRUE(begins_with_byte_order_mark("\xFF\xFEt"));
  EXPECT_TRUE(begins_with_byte_order_mark("\xFE\xFF"));
  EXPECT_FALSE(begins_with_byte_order_mark("\xEF\xBB"));
  EXPECT_TRUE(has_crlf("a\r\nb"));
  EXPECT_FALSE(has_crlf("a\n\rb"));
  EXPECT_TRUE(has_bare_lf("\nb"));
  EXPECT_TRUE(has_bare_lf("a\r\nb\n"));
  EXPECT_FALSE(has_bare_lf("a\r\nb\r\n"));
}

// Only a file name and whether is_leftover should call that file a leftover.
struct LeftoverCase {
  std::string name;
  bool leftover;
};

class Leftover : public ::testing::TestWithParam<LeftoverCase> {};

TEST_P(Leftover, ByItsName) {
  // is_leftover judges by the name alone. Swap files, "~" and ".bak" backups (in any letter case),
  // .git, thumbs.db and Desktop.ini count. Names that merely contain such a word, like
  // "my_thumbs.db", "bak" or "a.b~c", do not.
  EXPECT_EQ(is_leftover(GetParam().name), GetParam().leftover) << GetParam().name;
}

// No name generator here, so the cases are numbered and the assertion streams the file name
// instead.
INSTANTIATE_TEST_SUITE_P(
    Table, Leftover,
    ::testing::Values(LeftoverCase{".scene.txt.swp", true}, LeftoverCase{".git", true},
                      LeftoverCase{"scene.txt~", true}, LeftoverCase{"scene.txt.bak", true},
                      LeftoverCase{"SCENE.BAK", true}, LeftoverCase{"thumbs.db", true},
                      LeftoverCase{"Desktop.ini", true}, LeftoverCase{"scene.txt", false},
                      LeftoverCase{"bak", false}, LeftoverCase{"my_thumbs.db", false},
                      LeftoverCase{"swp", false}, LeftoverCase{"a.b~c", false}));

}  // namespace
}  // namespace bcd
