// Code page 932 (Shift_JIS as Windows has it) character by character, from
// a table of its own: the same on every platform, and never unavailable
// whatever the process has run out of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bcd::text {

// The character that starts at `pos` of `bytes` and its length, or nothing
// where the bytes there are no character of the code page (a lone or unknown
// lead byte, an unused single byte, the user-defined area).
struct Decoded {
  char32_t c;
  std::size_t length;
};
std::optional<Decoded> cp932_decode(std::string_view bytes, std::size_t pos);

// Every double-byte code's UTF-8 form, made once from the decoding table:
// three bytes at most, since every character of the code page is in the
// Basic Multilingual Plane. Each entry holds them in order, then their
// count (0: a code with no character), so that one four-byte load gives
// both. A lead byte gives its row, a whole 256 entries: any trail byte
// indexes it, the ones no code uses giving a count of 0.
struct DoubleByteUtf8 {
  static constexpr std::uint8_t kNoRow = 0xFF;
  std::uint8_t row[256];   // lead byte -> row, kNoRow for the others
  char code[60 * 256][4];  // row x 256 + trail byte
};
const DoubleByteUtf8& double_byte_utf8();

// What any two bytes of a text give in UTF-8 as one step, looked up without
// a row: the entry of a double-byte code is its DoubleByteUtf8 entry as one
// word (its bytes in memory order); two ASCII characters that may stand
// anywhere in a text (printable, TAB, CR, LF) are their own form, two bytes
// long; every other pair (a half-width character, a trail byte no code uses,
// a control byte, ASCII before a lead byte) has 0, a length of 0. Comparing a
// whole script with its UTF-8 form is one load per step.
struct PairUtf8 {
  std::uint32_t form[256 * 256];  // first byte + 256 x second byte
};
const PairUtf8& pair_utf8();

// The UTF-8 form of the code page's code at `pos` of `bytes`, straight from
// a table: its length in `bytes` (1 or 2) and its UTF-8 bytes (1 to 3), or a
// `length` of 0 where there is no character, as for cp932_decode. Converting
// a whole text this way skips a decode and an encode per character; inline,
// since a text's conversion is this call once per character. Beyond ASCII,
// `utf8` points to four readable bytes: the form, then bytes to ignore.
struct Utf8Form {
  std::size_t length;
  std::size_t utf8_length;
  const char* utf8;
};
inline Utf8Form cp932_utf8_form(std::string_view bytes, std::size_t pos,
                                const DoubleByteUtf8& table) {
  // U+FF61-U+FF9F, the half-width forms of 0xA1-0xDF, as UTF-8.
  static constexpr char kHalfWidth[63][4] = {
#define BCD_HW(n)                                         \
  {'\xEF', static_cast<char>(0xBD + ((0x21 + (n)) >> 6)), \
   static_cast<char>(0x80 | ((0x21 + (n)) & 0x3F)), 3}
      BCD_HW(0),  BCD_HW(1),  BCD_HW(2),  BCD_HW(3),  BCD_HW(4),  BCD_HW(5),  BCD_HW(6),
      BCD_HW(7),  BCD_HW(8),  BCD_HW(9),  BCD_HW(10), BCD_HW(11), BCD_HW(12), BCD_HW(13),
      BCD_HW(14), BCD_HW(15), BCD_HW(16), BCD_HW(17), BCD_HW(18), BCD_HW(19), BCD_HW(20),
      BCD_HW(21), BCD_HW(22), BCD_HW(23), BCD_HW(24), BCD_HW(25), BCD_HW(26), BCD_HW(27),
      BCD_HW(28), BCD_HW(29), BCD_HW(30), BCD_HW(31), BCD_HW(32), BCD_HW(33), BCD_HW(34),
      BCD_HW(35), BCD_HW(36), BCD_HW(37), BCD_HW(38), BCD_HW(39), BCD_HW(40), BCD_HW(41),
      BCD_HW(42), BCD_HW(43), BCD_HW(44), BCD_HW(45), BCD_HW(46), BCD_HW(47), BCD_HW(48),
      BCD_HW(49), BCD_HW(50), BCD_HW(51), BCD_HW(52), BCD_HW(53), BCD_HW(54), BCD_HW(55),
      BCD_HW(56), BCD_HW(57), BCD_HW(58), BCD_HW(59), BCD_HW(60), BCD_HW(61), BCD_HW(62),
#undef BCD_HW
  };
  auto b = static_cast<unsigned char>(bytes[pos]);
  if (b < 0x80) return {1, 1, bytes.data() + pos};
  if (b >= 0xA1 && b <= 0xDF) return {1, 3, kHalfWidth[b - 0xA1]};
  std::uint8_t row = table.row[b];
  if (row == DoubleByteUtf8::kNoRow || pos + 1 >= bytes.size()) return {};
  const char* code = table.code[row * 256u + static_cast<unsigned char>(bytes[pos + 1])];
  auto utf8_length = static_cast<unsigned char>(code[3]);
  if (utf8_length == 0) return {};
  return {2, utf8_length, code};
}

// Appends the code Windows writes for `c`; false, appending nothing, when
// the code page has no character for it.
bool cp932_encode(char32_t c, std::string& out);

// Appends `c` as UTF-8.
void append_utf8(char32_t c, std::string& out);

// Writes `c` as UTF-8 to `out`, which has room for four bytes: how many.
std::size_t utf8_bytes(char32_t c, char* out);

// The character of valid UTF-8 that starts at `pos`, or nothing where the
// bytes are no valid UTF-8 (overlong forms and surrogates included).
std::optional<Decoded> utf8_decode(std::string_view bytes, std::size_t pos);

}  // namespace bcd::text
