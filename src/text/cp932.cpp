/*
 * Decodes and encodes code page 932 one character at a time, and builds two lookup tables for fast
 * Shift_JIS to UTF-8 conversion. Both tables are filled once, on first use, from cp932_table.
 * double_byte_utf8 gives each lead byte a row, and each double-byte code its UTF-8 bytes with the
 * length in the fourth byte. pair_utf8 spreads this over every pair of bytes, so two bytes read
 * together give either two plain ASCII bytes or one double-byte character's UTF-8, each as a
 * four-byte entry with its length.
 */
#include "text/cp932.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "text/cp932_table.h"

namespace bcd::text {
namespace {

// Bytes 0xA1-0xDF map one to one onto U+FF61-U+FF9F, so both directions are a plain offset.
constexpr char32_t kHalfWidthFirst = 0xFF61;  // 0xA1, the half-width full stop
constexpr char32_t kHalfWidthLast = 0xFF9F;   // 0xDF

// Lead bytes 0x81-0x9F give rows 0-30 and 0xE0-0xFC give rows 31-59, 60 rows in all; any other
// byte gives -1.
int lead_index(unsigned char lead) {
  if (lead >= 0x81 && lead <= 0x9F) return lead - 0x81;
  if (lead >= 0xE0 && lead <= 0xFC) return lead - 0xE0 + 31;
  return -1;
}

}  // namespace

const DoubleByteUtf8& double_byte_utf8() {
  static const DoubleByteUtf8 table = [] {
    DoubleByteUtf8 made{};
    for (unsigned b = 0; b < 256; ++b) {
      int lead = lead_index(static_cast<unsigned char>(b));
      // Every byte gets a row or kNoRow, so row[] tells whether any of the 256 values is a lead
      // byte.
      made.row[b] = lead < 0 ? DoubleByteUtf8::kNoRow : static_cast<std::uint8_t>(lead);
    }
    for (std::size_t i = 0; i < std::size(cp932_table::kDecode); ++i) {
      char32_t c = cp932_table::kDecode[i];
      // Zero marks an unassigned code, whose entry stays all zero, with length 0.
      if (c == 0) continue;
      char utf8[4];
      std::size_t length = utf8_bytes(c, utf8);
      // kDecode holds 189 trail slots (0x40-0xFC) per row, and slot i goes to trail 0x40 + i % 189
      // of row i / 189 in 256-wide rows. For example, i = 190 is row 1, trail 0x41, entry 256 +
      // 0x41.
      char* code = made.code[(i / 189) * 256 + 0x40 + i % 189];
      std::copy_n(utf8, length, code);
      // The fourth byte holds the length, leaving three bytes for the UTF-8 form.
      code[3] = static_cast<char>(length);
    }
    return made;
  }();
  return table;
}

const PairUtf8& pair_utf8() {
  // 256 KiB: static storage, zero until the first call fills in the codes.
  static PairUtf8 table;
  // A function-local static initializer runs once, even with several threads, so the table is
  // filled before any caller gets it.
  static const bool filled = [] {
    // Printable ASCII, plus tab, CR and LF.
    auto plain = [](unsigned b) {
      return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\r' || b == '\n';
    };
    for (unsigned first = 0; first < 0x80; ++first) {
      for (unsigned second = 0; second < 0x80; ++second) {
        if (!plain(first) || !plain(second)) continue;
        // The index first + 256 * second is the two bytes read as a little-endian 16-bit value. A
        // plain pair maps to itself with length 2: "ab" fills form[0x61 + 256 * 0x62] with 61 62
        // 00 02.
        const std::array<unsigned char, 4> both = {static_cast<unsigned char>(first),
                                                   static_cast<unsigned char>(second), 0, 2};
        std::memcpy(&table.form[first + 256 * second], both.data(), sizeof(std::uint32_t));
      }
    }
    const DoubleByteUtf8& rows = double_byte_utf8();
    for (unsigned first = 0; first < 256; ++first) {
      if (rows.row[first] == DoubleByteUtf8::kNoRow) continue;
      // Lead bytes are all 0x81 or above, so these rows never overwrite an ASCII pair. Seconds
      // with no code copy an all-zero entry, whose length is 0.
      for (unsigned second = 0; second < 256; ++second) {
        std::memcpy(&table.form[first + 256 * second], rows.code[rows.row[first] * 256u + second],
                    sizeof(std::uint32_t));
      }
    }
    return true;
  }();
  // The fill already ran when filled was initialized; the cast only marks the variable as used.
  static_cast<void>(filled);
  return table;
}

std::optional<Decoded> cp932_decode(std::string_view bytes, std::size_t pos) {
  auto b = static_cast<unsigned char>(bytes[pos]);
  if (b < 0x80) return Decoded{b, 1};
  if (b >= 0xA1 && b <= 0xDF) return Decoded{kHalfWidthFirst + (b - 0xA1), 1};
  int lead = lead_index(b);
  // A lead byte at the very end gives none, as do 0x80, 0xA0 and 0xFD-0xFF, which are neither
  // single characters nor lead bytes.
  if (lead < 0 || pos + 1 >= bytes.size()) return std::nullopt;
  auto trail = static_cast<unsigned char>(bytes[pos + 1]);
  if (trail < 0x40 || trail > 0xFC) return std::nullopt;
  // For example, lead 0x82 (row 1) with trail 0x41 reads kDecode[1 * 189 + 1], which is
  // kDecode[190].
  char32_t c = cp932_table::kDecode[lead * 189 + (trail - 0x40)];
  if (c == 0) return std::nullopt;
  return Decoded{c, 2};
}

// Appends the code page 932 bytes for c to out; returns false, appending nothing, when c has no
// such form.
bool cp932_encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return true;
  }
  if (c >= kHalfWidthFirst && c <= kHalfWidthLast) {
    out += static_cast<char>(0xA1 + (c - kHalfWidthFirst));
    return true;
  }
  // kEncode keys are 16-bit, so values above U+FFFF are never found.
  if (c > 0xFFFF) return false;
  const auto* first = std::begin(cp932_table::kEncode);
  const auto* last = std::end(cp932_table::kEncode);
  // lower_bound needs kEncode sorted by its first column, the code point; the second column is the
  // two-byte code, written high byte first.
  const auto* found = std::lower_bound(
      first, last, c, [](const std::uint16_t(&entry)[2], char32_t key) { return entry[0] < key; });
  if (found == last || (*found)[0] != c) return false;
  out += static_cast<char>((*found)[1] >> 8);
  out += static_cast<char>((*found)[1] & 0xFF);
  return true;
}

void append_utf8(char32_t c, std::string& out) {
  char bytes[4];
  out.append(bytes, utf8_bytes(c, bytes));
}

// Writes 1-4 bytes into out, which must have room for four, and returns the count; a surrogate is
// written as three bytes like any other value below U+10000.
std::size_t utf8_bytes(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// Strict UTF-8: leads C0, C1 and F5-FF, overlong forms, surrogates and values past U+10FFFF all
// give none. For example, ED A0 80 decodes to 0xD800 and is refused.
std::optional<Decoded> utf8_decode(std::string_view bytes, std::size_t pos) {
  auto b = static_cast<unsigned char>(bytes[pos]);
  if (b < 0x80) return Decoded{b, 1};
  std::size_t length;
  char32_t c;
  char32_t min;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, c = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, c = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, c = b & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the input gives none instead of reading past it.
  if (pos + length > bytes.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(bytes[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // min catches overlong three- and four-byte forms: E0 80 80 decodes to 0, below 0x800.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return Decoded{c, length};
}

}  // namespace bcd::text
