// The game's texts to UTF-8 and back: which members count as text, and that
// every byte of an unchanged text or line comes back as it was.
#include "text/game_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "text/cp932.h"

namespace bcd::text {
namespace {

struct DetectCase {
  const char* name;
  std::string bytes;
  bool text;
};

class TextDetection : public ::testing::TestWithParam<DetectCase> {};

// A character at a time through the decoder and the UTF-8 writer: what the
// table-driven conversion must give.
std::string utf8_char_by_char(std::string_view bytes) {
  std::string utf8;
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::optional<Decoded> d = cp932_decode(bytes, pos);
    if (!d) return "(no character at " + std::to_string(pos) + ")";
    append_utf8(d->c, utf8);
    pos += d->length;
  }
  return utf8;
}

TEST_P(TextDetection, TellsTextFromEverythingElse) {
  EXPECT_EQ(is_game_text(GetParam().bytes), GetParam().text);
  // Telling and converting in one pass agrees with telling alone.
  std::string room;
  std::optional<std::string_view> converted = game_text_as_utf8(GetParam().bytes, room);
  EXPECT_EQ(converted.has_value(), GetParam().text);
  if (GetParam().text) {
    EXPECT_EQ(*converted, utf8_char_by_char(GetParam().bytes));
  }
  // The one pass that finds a text left as it was agrees, and takes no
  // other file for its UTF-8 form.
  const std::string& bytes = GetParam().bytes;
  if (GetParam().text) {
    std::string as_utf8 = game_text_to_utf8(bytes);
    EXPECT_TRUE(is_game_text_as_utf8(bytes, as_utf8));
    EXPECT_FALSE(is_game_text_as_utf8(bytes, as_utf8 + "x"));
    EXPECT_FALSE(is_game_text_as_utf8(bytes, as_utf8.substr(0, as_utf8.size() - 1)));
    EXPECT_FALSE(is_game_text_as_utf8(bytes, "x" + as_utf8.substr(1)));
  } else {
    EXPECT_FALSE(is_game_text_as_utf8(bytes, bytes));
  }
  // Fed in pieces, as a member too large to hold is: the same answer,
  // whole or a byte at a time.
  GameTextScan whole;
  whole.feed(bytes);
  EXPECT_EQ(whole.text(), GetParam().text);
  GameTextScan bytewise;
  for (char c : bytes) bytewise.feed(std::string_view(&c, 1));
  EXPECT_EQ(bytewise.text(), GetParam().text);
  // The first glance never turns away a text, wherever it is cut.
  for (std::size_t cut = 0; GetParam().text && cut <= bytes.size(); ++cut) {
    EXPECT_TRUE(may_begin_game_text(std::string_view(bytes).substr(0, cut))) << cut;
  }
}

std::string bmp_header() {
  std::string bmp = "BM";
  bmp += std::string("\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00", 14);
  return bmp;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextDetection,
    ::testing::Values(
        DetectCase{"ShiftJisWithCrLf", "\x82\xA0\x82\xA2\r\n\x82\xA4\r\n", true},
        DetectCase{"ShiftJisWithLf", "\x82\xA0\n", true},
        DetectCase{"TrailByteIsABackslash", "\x95\x5C\x8E\xA6\r\n", true},  // 表示
        DetectCase{"HalfWidthKatakana", "\xB1\xB2\xB3", true},
        DetectCase{"AsciiWithCrLf", "hello\r\nworld\r\n", true},
        DetectCase{"AsciiWithLf", "hello\nworld\n", false},
        DetectCase{"AsciiWithMixedEnds", "hello\r\nworld\n", false},
        DetectCase{"AsciiWithALoneCr", "hello\rworld\r\n", false},
        DetectCase{"AsciiEndingInALoneCr", "hello\r\nworld\r", false},
        DetectCase{"ShiftJisWithALoneCr", "\x82\xA0\r\n\x82\xA2\r\x82\xA4\r\n", true},
        DetectCase{"AsciiWithoutLineEnd", "hello", false},
        DetectCase{"FinalEndOfFileMark", "\x82\xA0\r\n\x1A", true},
        DetectCase{"EndOfFileMarkInside", "\x82\xA0\x1A\r\n", false},
        DetectCase{"TabIsText", "\x82\xA0\tx\r\n", true},
        DetectCase{"Nul", std::string("\x82\xA0\0\r\n", 5), false},
        DetectCase{"OtherControlByte", "\x82\xA0\x1B[0m\r\n", false},
        DetectCase{"LoneLeadByteAtTheEnd", "\x82\xA0\x82", false},
        DetectCase{"LeadByteBeforeNoTrailByte", "\x82\x20\r\n", false},
        DetectCase{"UnusedSingleByte", "\x82\xA0\x80\r\n", false},
        DetectCase{"UserDefinedArea", "\xF0\x40\r\n", false},
        DetectCase{"BinaryWithHighBytes", std::string("\x00\xFF\x10\x82\xA0", 5), false},
        DetectCase{"Bitmap", bmp_header(), false}, DetectCase{"Delete", "\x82\xA0\x7F\r\n", false},
        DetectCase{"Utf8", "\xE3\x81\x82\r\n", false}, DetectCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A text larger than any converted is still told a text in pieces (so that
// --text can refuse its UTF-8 form by name), and one bad byte anywhere in it
// still tells it is none.
TEST(TextDetection, TextLargerThanTheCapIsToldInPieces) {
  std::string line = "\x82\xA0\x95\x5C\x8E\xA6 abc\r\n";
  std::string large;
  while (large.size() <= kMaxTextSize) large += line;
  EXPECT_FALSE(is_game_text(large));
  GameTextScan scan;
  for (std::size_t at = 0; at < large.size(); at += 65536) {
    scan.feed(std::string_view(large).substr(at, 65536));
  }
  EXPECT_TRUE(scan.text());
  large[large.size() / 2] = '\0';
  GameTextScan spoiled;
  spoiled.feed(large);
  EXPECT_FALSE(spoiled.text());
  EXPECT_TRUE(spoiled.refused());
}

// A picture or a binary is turned away by its first bytes, before it is
// read whole.
TEST(TextDetection, FirstGlanceTurnsAwayPicturesAndBinaries) {
  EXPECT_FALSE(may_begin_game_text(bmp_header()));
  EXPECT_FALSE(may_begin_game_text(std::string("RIFF\x24\x08\x00\x00WAVE", 12)));
  EXPECT_FALSE(may_begin_game_text("\x82\xA0\x1B[0m"));
  EXPECT_TRUE(may_begin_game_text("\x82\xA0\r\n\x1A"));
}

// The rule a byte at a time, as the word-at-a-time scans must agree with.
bool text_one_by_one(std::string_view bytes) {
  bool beyond_ascii = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::optional<Decoded> d = cp932_decode(bytes, pos);
    if (!d) return false;
    bool last = pos + d->length == bytes.size();
    if ((d->c < 0x20 && d->c != '\t' && d->c != '\r' && d->c != '\n' && !(d->c == 0x1A && last)) ||
        d->c == 0x7F) {
      return false;
    }
    beyond_ascii = beyond_ascii || d->c >= 0x80;
    pos += d->length;
  }
  std::string crlf_only = std::string(bytes);
  bool any_lf = crlf_only.find('\n') != std::string::npos;
  for (std::size_t at = 0; (at = crlf_only.find("\r\n", at)) != std::string::npos;) {
    crlf_only.erase(at, 2);
  }
  bool all_crlf = any_lf && crlf_only.find_first_of("\r\n") == std::string::npos;
  return !bytes.empty() && (beyond_ascii || all_crlf);
}

// Printable ASCII is looked at eight bytes at a time: a byte that ends a run
// counts wherever it falls in a word, or after the last whole one, and every
// byte of a run is compared with the edited file.
TEST(TextDetection, EveryPlaceInAWordCounts) {
  const std::string run = " az~AZ09{|}`_^@!yx";  // the edges of printable ASCII
  const std::vector<std::string> intruders = {
      std::string(1, '\0'), "\x1B", "\x7F", "\x1A", "\t",   "\r",   "\n",  "\r\n",
      "\x82\xA0",           "\xB1", "\x80", "\x82", "\xFF", "\x1F", "\x20"};
  // One room for every case, as an extraction keeps it: what a longer text
  // left in it never shows in a shorter one's form.
  std::string room;
  for (const std::string& intruder : intruders) {
    for (std::size_t at = 0; at <= run.size(); ++at) {
      for (const char* end : {"", "\r\n"}) {
        std::string bytes = run.substr(0, at) + intruder + run.substr(at) + end;
        SCOPED_TRACE(::testing::PrintToString(bytes));
        bool text = text_one_by_one(bytes);
        ASSERT_EQ(is_game_text(bytes), text);
        std::optional<std::string_view> converted = game_text_as_utf8(bytes, room);
        ASSERT_EQ(converted.has_value(), text);
        bool first_glance = std::none_of(bytes.begin(), bytes.end(), [](char c) {
          auto b = static_cast<unsigned char>(c);
          return (b < 0x20 && b != '\t' && b != '\r' && b != '\n' && b != 0x1A) || b == 0x7F;
        });
        ASSERT_EQ(may_begin_game_text(bytes), first_glance);
        if (!text) {
          ASSERT_FALSE(is_game_text_as_utf8(bytes, bytes));
          continue;
        }
        std::string as_utf8 = utf8_char_by_char(bytes);
        ASSERT_EQ(*converted, as_utf8);
        ASSERT_TRUE(is_game_text_as_utf8(bytes, as_utf8));
        for (std::size_t i = 0; i < as_utf8.size(); ++i) {
          std::string changed = as_utf8;
          changed[i] = static_cast<char>(changed[i] ^ 0x01);
          ASSERT_FALSE(is_game_text_as_utf8(bytes, changed)) << i;
        }
      }
    }
  }
}

// A character of any kind, valid or not, wherever it falls: at either end,
// at each place in a word, and in the last bytes that are compared one by
// one. The one-pass compare says yes exactly for the text's own UTF-8 form,
// and no after any byte of it is changed, dropped or added.
TEST(TextDetection, EveryCharacterComparesWhereverItFalls) {
  const std::vector<std::string> characters = {
      "\x82\xA0",  // three bytes of UTF-8
      "\x83\xBF",  // α: two
      "\x87\x90",  // ≒ under its second code
      "\xB1",     "a",    "\r\n",     "\t",       "\x1A", "\x1B", "\x7F", std::string(1, '\0'),
      "\x80",     "\x82", "\x82\x20", "\xF0\x40", "\xFF"};
  const std::vector<std::string> fillers = {"x", "\x82\xA0", "\r\n"};
  std::size_t texts = 0;
  for (const std::string& character : characters) {
    for (const std::string& filler : fillers) {
      for (std::size_t before = 0; before <= 9; ++before) {
        for (std::size_t after = 0; after <= 9; after += 3) {
          std::string bytes;
          for (std::size_t i = 0; i < before; ++i) bytes += filler;
          bytes += character;
          for (std::size_t i = 0; i < after; ++i) bytes += filler;
          SCOPED_TRACE(::testing::PrintToString(bytes));
          bool text = text_one_by_one(bytes);
          ASSERT_EQ(is_game_text(bytes), text);
          if (!text) {
            ASSERT_FALSE(is_game_text_as_utf8(bytes, bytes));
            ASSERT_FALSE(is_game_text_as_utf8(bytes, bytes + "xxxxxxxx"));
            continue;
          }
          ++texts;
          std::string as_utf8 = utf8_char_by_char(bytes);
          ASSERT_TRUE(is_game_text_as_utf8(bytes, as_utf8));
          ASSERT_FALSE(is_game_text_as_utf8(bytes, as_utf8 + "\r"));
          ASSERT_FALSE(is_game_text_as_utf8(bytes, as_utf8.substr(0, as_utf8.size() - 1)));
          for (std::size_t i = 0; i < as_utf8.size(); ++i) {
            std::string changed = as_utf8;
            changed[i] = static_cast<char>(changed[i] ^ 0x40);
            ASSERT_FALSE(is_game_text_as_utf8(bytes, changed)) << i;
            ASSERT_FALSE(is_game_text_as_utf8(bytes, std::string(as_utf8).erase(i, 1))) << i;
          }
        }
      }
    }
  }
  EXPECT_GT(texts, 0u);
}

// Every double-byte code whose character Windows writes with another code:
// the codes that only an exact return keeps.
std::vector<std::string> codes_mapped_twice() {
  std::vector<std::string> codes;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      std::optional<Decoded> d = cp932_decode(code, 0);
      if (!d || d->length != 2) continue;
      std::string usual;
      // Every character of the table has a usual code; one without would
      // show as a code mapped twice and fail the count below.
      cp932_encode(d->c, usual);
      if (usual != code) codes.push_back(code);
    }
  }
  return codes;
}

// The one-pass compare goes four pairs at a time and a character at a time
// where the four stop; it must say yes exactly where converting the text and
// comparing says yes. Random texts of every kind of character (double-byte
// codes of two and three bytes of UTF-8, the codes mapped twice, half-width
// characters, ASCII of odd and even runs, CR LF, a control byte, a lead byte
// last), each against its own form, against that form with one byte changed
// at each place (so that a difference falls at every place of a four), and
// against it cut short or run on.
TEST(TextDetection, OnePassAgreesWithConvertingAndComparing) {
  const std::vector<std::string> twice = codes_mapped_twice();
  std::vector<std::string> characters;
  for (const char* code :
       {"\x82\xA0", "\x88\x9F", "\x83\xBF", "\x84\x40", "\x81\x7E", "\x81\x40", "\x81\x5C",
        "\xFA\x5C", "\xB1", "\xDF", "a", "~", " ", "\t", "\r\n", "\n", "\r"}) {
    characters.emplace_back(code);
  }
  const std::vector<std::string> rare = {"\x1B", "\x7F",     std::string(1, '\0'),
                                         "\x80", "\x82\x20", "\x1A"};
  std::uint32_t seed = 20240601;
  auto next = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  std::string room;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const std::uint32_t count = next(40);
    for (std::uint32_t i = 0; i < count; ++i) {
      // Runs of one kind, as a script has them, between single characters.
      const std::vector<std::string>& from = next(4) == 0 ? twice : characters;
      const std::string& c = from[next(static_cast<std::uint32_t>(from.size()))];
      for (std::uint32_t k = 1 + next(2) * next(6); k > 0; --k) bytes += c;
    }
    if (next(8) == 0)
      bytes.insert(next(static_cast<std::uint32_t>(bytes.size()) + 1), rare[next(6)]);
    if (next(16) == 0) bytes += '\x82';  // a lead byte last
    SCOPED_TRACE(::testing::PrintToString(bytes));
    std::optional<std::string_view> converted = game_text_as_utf8(bytes, room);
    if (!converted) {
      ASSERT_FALSE(is_game_text_as_utf8(bytes, bytes));
      ASSERT_FALSE(is_game_text_as_utf8(bytes, utf8_char_by_char(bytes)));
      continue;
    }
    const std::string as_utf8(*converted);
    ASSERT_TRUE(is_game_text_as_utf8(bytes, as_utf8));
    ASSERT_FALSE(is_game_text_as_utf8(bytes, as_utf8 + "a"));
    ASSERT_FALSE(is_game_text_as_utf8(bytes, as_utf8.substr(0, as_utf8.size() - 1)));
    for (std::size_t i = 0; i < as_utf8.size(); ++i) {
      for (unsigned flip : {0x01u, 0x80u}) {
        std::string changed = as_utf8;
        changed[i] = static_cast<char>(changed[i] ^ flip);
        ASSERT_FALSE(is_game_text_as_utf8(bytes, changed)) << i;
      }
    }
  }
}

TEST(Cp932, TableGivesEachCodesUtf8AsTheDecoderDoes) {
  // Every single byte and every lead and trail pair, valid or not: the
  // table says no character exactly where the decoder does, and else the
  // same character's UTF-8.
  const DoubleByteUtf8& table = double_byte_utf8();
  for (unsigned first = 0; first < 0x100; ++first) {
    for (unsigned second = 0; second < 0x100; ++second) {
      std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      std::optional<Decoded> d = cp932_decode(bytes, 0);
      Utf8Form form = cp932_utf8_form(bytes, 0, table);
      ASSERT_EQ(form.length, d ? d->length : 0) << std::hex << first << ' ' << second;
      // The pair table has a form only where the two bytes are one code,
      // or two ASCII characters that a text may hold anywhere.
      std::uint32_t pair = pair_utf8().form[first + 256 * second];
      auto plain = [](unsigned b) {
        return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\r' || b == '\n';
      };
      if (plain(first) && plain(second)) {
        const unsigned char own[4] = {static_cast<unsigned char>(first),
                                      static_cast<unsigned char>(second), 0, 2};
        ASSERT_EQ(std::memcmp(&pair, own, 4), 0) << std::hex << first << ' ' << second;
      } else if (!d || d->length != 2) {
        ASSERT_EQ(pair, 0u) << std::hex << first << ' ' << second;
      }
      if (!d) continue;
      std::string expected;
      append_utf8(d->c, expected);
      ASSERT_EQ(std::string(form.utf8, form.utf8_length), expected)
          << std::hex << first << ' ' << second;
      if (d->length == 2) {
        ASSERT_EQ(std::memcmp(&pair, form.utf8, form.utf8_length), 0);
        ASSERT_EQ(reinterpret_cast<const unsigned char*>(&pair)[3], form.utf8_length);
      }
    }
  }
}

TEST(Cp932, UsualCodesAreThoseWindowsWrites) {
  struct Usual {
    char32_t c;
    std::string code;
  };
  for (const Usual& u : {Usual{U'≒', "\x81\xE0"}, Usual{U'纊', "\xFA\x5C"},
                         Usual{U'￢', "\x81\xCA"}, Usual{U'ⅰ', "\xFA\x40"}, Usual{U'Ⅰ', "\x87\x54"},
                         Usual{U'表', "\x95\x5C"}, Usual{U'ｱ', "\xB1"}, Usual{U'\\', "\\"}}) {
    std::string out;
    ASSERT_TRUE(cp932_encode(u.c, out));
    EXPECT_EQ(out, u.code) << static_cast<std::uint32_t>(u.c);
  }
  std::string out;
  for (char32_t none : {U'\u2013', U'é', U'😀', U'\u00A5', U'\uE000'}) {
    EXPECT_FALSE(cp932_encode(none, out)) << static_cast<std::uint32_t>(none);
  }
  EXPECT_EQ(out, "");
  EXPECT_EQ(codes_mapped_twice().size(), 398u);
}

std::string utf8(std::string_view cp932) {
  return game_text_to_utf8(cp932);
}

TEST(TextBack, EveryCodeMappedTwiceComesBackAsItWas) {
  std::string original;
  for (const std::string& code : codes_mapped_twice()) original += code + "\r\n";
  ASSERT_TRUE(is_game_text(original));
  TextBack whole = utf8_to_game_text(original, utf8(original));
  EXPECT_TRUE(whole.unchanged);
  EXPECT_EQ(whole.bytes, original);

  // One line edited: every other line keeps its code, the new one takes
  // the usual code.
  std::string edited = utf8(original) + "≒纊\r\n";
  TextBack back = utf8_to_game_text(original, edited);
  ASSERT_TRUE(back.converted);
  EXPECT_FALSE(back.unchanged);
  EXPECT_EQ(back.bytes, original + "\x81\xE0\xFA\x5C\r\n");
}

struct BackCase {
  const char* name;
  std::string original;  // code page 932
  std::string edited;    // UTF-8
  std::string bytes;     // what goes back, unless unencodable
  bool dropped_bom = false;
  bool restored_crlf = false;
  std::vector<Unencodable> unencodable = {};
};

class TextBackCases : public ::testing::TestWithParam<BackCase> {};

TEST_P(TextBackCases, GivesTheGameItsBytes) {
  const BackCase& c = GetParam();
  TextBack back = utf8_to_game_text(c.original, c.edited);
  ASSERT_TRUE(back.converted);
  EXPECT_EQ(back.dropped_byte_order_mark, c.dropped_bom);
  EXPECT_EQ(back.restored_crlf, c.restored_crlf);
  ASSERT_EQ(back.unencodable.size(), c.unencodable.size());
  for (std::size_t i = 0; i < c.unencodable.size(); ++i) {
    EXPECT_EQ(back.unencodable[i].line, c.unencodable[i].line);
    EXPECT_EQ(back.unencodable[i].column, c.unencodable[i].column);
    EXPECT_EQ(back.unencodable[i].c, c.unencodable[i].c);
  }
  if (c.unencodable.empty()) {
    EXPECT_EQ(back.bytes, c.bytes);
  }
}

// ≒ as the NEC row writes it, twice, and あ.
const std::string kNecNearlyEqual = "\x87\x90\x87\x90\r\n\x82\xA0\r\n";
// あ, い and う, the line of い ended by a lone CR: mixed line ends.
const std::string kLoneCr = "\x82\xA0\r\n\x82\xA2\r\x82\xA4\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, TextBackCases,
    ::testing::Values(
        BackCase{"Unchanged", kNecNearlyEqual, "≒≒\r\nあ\r\n", kNecNearlyEqual},
        BackCase{"ByteOrderMarkGoes", kNecNearlyEqual, "\xEF\xBB\xBF≒≒\r\nあ\r\n", kNecNearlyEqual,
                 true},
        BackCase{"LfBecomesCrLfAgain", kNecNearlyEqual, "≒≒\nい\n",
                 "\x87\x90\x87\x90\r\n\x82\xA2\r\n", false, true},
        BackCase{"LfStaysWhereTheOriginalHadLf", "\x82\xA0\n", "い\n", "\x82\xA2\n"},
        BackCase{"CrLfOfAnEditorGoesBackToLf", "\x82\xA0\n", "い\r\n", "\x82\xA2\n"},
        BackCase{"LoneCrKeptWhereTheEditorKeptIt", kLoneCr, "あ\r\nい\rえ\r\n",
                 "\x82\xA0\r\n\x82\xA2\r\x82\xA6\r\n"},
        BackCase{"LoneCrComesBackFromLf", kLoneCr, "\xEF\xBB\xBFあ\nい\nう\n", kLoneCr, true, true},
        BackCase{"LoneCrComesBackFromCrLf", kLoneCr, "あ\r\nい\r\nう\r\n", kLoneCr},
        BackCase{"EditedLineTakesTheUsualEnd", kLoneCr, "あ\nい\nえ\nお\r",
                 "\x82\xA0\r\n\x82\xA2\r\x82\xA6\r\n\x82\xA8\r\n", false, true},
        BackCase{"MostlyLoneCrs", "\x82\xA0\r\x82\xA2\r\x82\xA4\r\n", "え\nう\n",
                 "\x82\xA6\r\x82\xA4\r\n", false, true},
        BackCase{"LastLineWithoutAnEndGainsOneWhenLinesFollow", "\x82\xA0\r\n\x82\xA2",
                 "あ\nい\nう\n", "\x82\xA0\r\n\x82\xA2\r\n\x82\xA4\r\n", false, true},
        BackCase{"NewLineTakesUsualCodes", kNecNearlyEqual, "≒≒\r\n≒\r\n",
                 "\x87\x90\x87\x90\r\n\x81\xE0\r\n"},
        BackCase{"MovedLineKeepsItsCodes", kNecNearlyEqual, "あ\r\n≒≒\r\n",
                 "\x82\xA0\r\n\x87\x90\x87\x90\r\n"},
        BackCase{"NoFinalLineEnd", kNecNearlyEqual, "≒≒\r\nあ", "\x87\x90\x87\x90\r\n\x82\xA0"},
        BackCase{"CharactersWithoutACode",
                 kNecNearlyEqual,
                 "≒≒\r\nA–B\r\né😀\r\n",
                 "",
                 false,
                 false,
                 {{2, 2, U'–'}, {3, 1, U'é'}, {3, 2, U'😀'}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file pasted full of characters the code page lacks: the first ones are
// named, all are counted, and no bytes come back.
TEST(TextBack, ManyCharactersWithoutACodeAreCounted) {
  std::string edited = "≒≒\r\n";
  for (int i = 0; i < 30; ++i) edited += "é";
  edited += "\r\n–\r\n";
  TextBack back = utf8_to_game_text(kNecNearlyEqual, edited);
  ASSERT_EQ(back.unencodable.size(), kUnencodableListed);
  EXPECT_EQ(back.unencodable_count, 31u);
  EXPECT_EQ(back.unencodable.back().line, 2u);
  EXPECT_EQ(back.unencodable.back().column, kUnencodableListed);
  EXPECT_EQ(back.bytes, "");
  EXPECT_FALSE(back.unchanged);
}

TEST(TextBack, InvalidUtf8IsLeftAsItIs) {
  TextBack back = utf8_to_game_text(kNecNearlyEqual, "\x82\xA0\r\n");
  EXPECT_FALSE(back.converted);
}

}  // namespace
}  // namespace bcd::text
