// The conversions between the tool's byte strings and the system's UTF-16,
// at the bytes where a lax conversion would change a name: lead bytes with
// nothing valid after them, second bytes that are ASCII separators elsewhere,
// bytes code page 932 maps only loosely, and the characters a best fit or the
// default character would stand in for.
#include "platform/win32/wide_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bcd::platform::win32 {
namespace {

// wide is nullopt when wide_from_shift_jis must refuse the bytes, rather than convert part of them
// or put a replacement in.
struct ShiftJisCase {
  const char* name;
  std::string bytes;
  std::optional<std::wstring> wide;  // none: the conversion must fail
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const ShiftJisCase& c, std::ostream* os) {
  *os << c.name;
}

class WideFromShiftJis : public ::testing::TestWithParam<ShiftJisCase> {};

// The whole optional is compared, so a conversion that stops early or substitutes a character
// fails the row.
TEST_P(WideFromShiftJis, ConvertsOnlyWholeCharacters) {
  EXPECT_EQ(wide_from_shift_jis(GetParam().bytes), GetParam().wide);
}

// Rows that convert include second bytes equal to ASCII '\\' and '|', and the conversion's own
// default character. Rows that must fail include a lead byte at the end or before '.', single
// bytes with no mapping, and an unassigned double-byte code.
INSTANTIATE_TEST_SUITE_P(
    Table, WideFromShiftJis,
    ::testing::Values(
        ShiftJisCase{"Empty", "", L""}, ShiftJisCase{"Ascii", "data.bcd", L"data.bcd"},
        ShiftJisCase{"SecondByte5CIsNoSeparator", "\x83\x5C", L"\u30BD"},
        ShiftJisCase{"SecondByte5CInsideAName", "a\x95\x5C.txt", L"a\u8868.txt"},
        ShiftJisCase{"SecondByte7CIsNoBar", "\x83\x7C", L"\u30DD"},
        ShiftJisCase{"SecondByte80", "\x81\x80", L"\u00F7"},
        ShiftJisCase{"HalfWidthKana", "\xB1\xDF", L"\uFF71\uFF9F"},
        ShiftJisCase{"TheDefaultCharacterItself", "\x81\x45", L"\u30FB"},
        ShiftJisCase{"LeadByteAtTheEnd", "a\x83", std::nullopt},
        ShiftJisCase{"LeadByteAlone", "\x81", std::nullopt},
        ShiftJisCase{"LeadByteBeforeADot", "a\x83.bcd", std::nullopt},
        ShiftJisCase{"LeadByteBeforeTheJoiningBackslashOfADevice", "COM1\x81", std::nullopt},
        ShiftJisCase{"Byte80", "a\x80", std::nullopt}, ShiftJisCase{"ByteA0", "\xA0", std::nullopt},
        ShiftJisCase{"ByteFD", "\xFD", std::nullopt}, ShiftJisCase{"ByteFE", "x\xFE", std::nullopt},
        ShiftJisCase{"ByteFF", "\xFFx", std::nullopt},
        ShiftJisCase{"UnassignedDoubleByteCode", "\x85\x40", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// bytes is nullopt when some character has no exact Shift_JIS form; then the conversion must fail
// rather than pick a lookalike.
struct WideCase {
  const char* name;
  std::wstring wide;
  std::optional<std::string> bytes;  // none: no exact Shift_JIS form
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const WideCase& c, std::ostream* os) {
  *os << c.name;
}

class ShiftJisFromWide : public ::testing::TestWithParam<WideCase> {};

// When a form exists, it must also convert back to the same wide text, so the two directions agree
// on every accepted name.
TEST_P(ShiftJisFromWide, ConvertsWithoutBestFitAndBack) {
  EXPECT_EQ(shift_jis_from_wide(GetParam().wide), GetParam().bytes);
  if (GetParam().bytes) {
    EXPECT_EQ(wide_from_shift_jis(*GetParam().bytes), GetParam().wide);
  }
}

// A real '?' and the middle dot convert, so a failure cannot be told by scanning the output for a
// default character. The yen-sign row, which would read as a climbing path if the sign became a
// separator, must fail as a whole.
INSTANTIATE_TEST_SUITE_P(
    Table, ShiftJisFromWide,
    ::testing::Values(WideCase{"Empty", L"", ""}, WideCase{"Ascii", L"a b.bcl", "a b.bcl"},
                      WideCase{"KatakanaWithSecondByte5C", L"\u30BD", "\x83\x5C"},
                      WideCase{"QuestionMarkIsTheDefaultCharacter", L"?", "?"},
                      WideCase{"MiddleDotIsItsOwnCharacter", L"\u30FB", "\x81\x45"},
                      WideCase{"FullWidthBackslash", L"\uFF3C", "\x81\x5F"},
                      WideCase{"YenSignHasNoForm", L"\u00A5..\u00A5outside.bcl", std::nullopt},
                      WideCase{"UmlautHasNoForm", L"\u00E4.bcl", std::nullopt},
                      WideCase{"EmojiHasNoForm", L"\xD83D\xDE00", std::nullopt},
                      WideCase{"LoneSurrogateHasNoForm", L"a\xD800", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A wide name and the UTF-8 bytes it must turn into and come back from unchanged.
struct Utf8Case {
  const char* name;
  std::wstring wide;
  std::string utf8;
};

class Utf8RoundTrip : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8RoundTrip, KeepsEveryNameExactly) {
  EXPECT_EQ(utf8_from_wide(GetParam().wide), GetParam().utf8);
  EXPECT_EQ(wide_from_utf8(GetParam().utf8), GetParam().wide);
}

// Lone or reversed surrogates become the three-byte form of each surrogate on its own and come
// back the same, so any UTF-16 name the system holds survives. A valid pair becomes one four-byte
// form.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8RoundTrip,
    ::testing::Values(Utf8Case{"Empty", L"", ""}, Utf8Case{"Ascii", L"..\\src", "..\\src"},
                      Utf8Case{"TwoBytes", L"g\u00E4", "g\xC3\xA4"},
                      Utf8Case{"ThreeBytes", L"\u30BD\\", "\xE3\x82\xBD\\"},
                      Utf8Case{"SurrogatePair", L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
                      Utf8Case{"LoneHighSurrogate", L"a\xD800", "a\xED\xA0\x80"},
                      Utf8Case{"LoneLowSurrogate", L"\xDC00z", "\xED\xB0\x80z"},
                      Utf8Case{"SurrogatesInTheWrongOrder", L"\xDE00\xD83D",
                               "\xED\xB8\x80\xED\xA0\xBD"},
                      Utf8Case{"HighestCodePoint", L"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes wide_from_utf8 must refuse as a whole.
struct BadUtf8Case {
  const char* name;
  std::string bytes;
};

class WideFromBadUtf8 : public ::testing::TestWithParam<BadUtf8Case> {};

TEST_P(WideFromBadUtf8, Fails) {
  EXPECT_EQ(wide_from_utf8(GetParam().bytes), std::nullopt);
}

// Refused: stray or cut sequences (a cut at the end or before ASCII), overlong forms, values past
// the last code point, five-byte forms and Shift_JIS bytes. The encoded surrogates of the
// round-trip table are still accepted.
INSTANTIATE_TEST_SUITE_P(Table, WideFromBadUtf8,
                         ::testing::Values(BadUtf8Case{"StrayContinuationByte", "a\x80"},
                                           BadUtf8Case{"CutOffAtTheEnd", "a\xE3\x81"},
                                           BadUtf8Case{"CutOffByAscii", "\xE3\x81/"},
                                           BadUtf8Case{"OverlongSlash", "\xC0\xAF"},
                                           BadUtf8Case{"OverlongThreeBytes", "\xE0\x80\xAF"},
                                           BadUtf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80"},
                                           BadUtf8Case{"FiveByteForm", "\xF8\x88\x80\x80\x80"},
                                           BadUtf8Case{"ShiftJisBytes", "\x83\x5C"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tag chooses the conversion: the same two bytes convert as Shift_JIS but fail as native
// UTF-8, and a lone Shift_JIS lead byte fails.
TEST(WideFromPiece, ConvertsByTheTag) {
  EXPECT_EQ(wide_from_piece(shift_jis("\x83\x5C")), L"\u30BD");
  EXPECT_EQ(wide_from_piece(native("\x83\x5C")), std::nullopt);
  EXPECT_EQ(wide_from_piece(native("\xE3\x82\xBD")), L"\u30BD");
  EXPECT_EQ(wide_from_piece(shift_jis("\x83")), std::nullopt);
}

}  // namespace
}  // namespace bcd::platform::win32
