// Shift_JIS (code page 932) double-byte characters.
//
// A lead byte followed by a trail byte is one character, so a trail byte that
// happens to be 0x5C or 0x2E is neither a separator nor a dot.
#pragma once

#include <cstddef>
#include <string_view>

namespace bcd::sjis {

constexpr bool is_lead_byte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

constexpr bool is_trail_byte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Length in bytes of the character that starts at `pos`: 2 for a complete
// double-byte character, otherwise 1 (a lead byte at the very end stands alone).
constexpr std::size_t char_length(std::string_view s, std::size_t pos) {
  if (pos + 1 < s.size() && is_lead_byte(static_cast<unsigned char>(s[pos])) &&
      is_trail_byte(static_cast<unsigned char>(s[pos + 1]))) {
    return 2;
  }
  return 1;
}

// A single-byte character of code page 932: ASCII and half-width katakana.
// 0x80, 0xA0 and 0xFD-0xFF are none: systems map them differently from one
// version to the next, or to private-use characters.
constexpr bool is_single_byte_character(unsigned char b) {
  return b < 0x80 || (b >= 0xA1 && b <= 0xDF);
}

// Whether every character is a single-byte character or a lead byte with a
// byte that may follow it. Which double-byte codes are assigned only the
// code page's table tells (platform::is_shift_jis_text).
constexpr bool is_well_formed(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    std::size_t len = char_length(s, pos);
    if (len == 1 && !is_single_byte_character(static_cast<unsigned char>(s[pos]))) return false;
    pos += len;
  }
  return true;
}

// Whether the last byte of `s` is a character of its own rather than the
// second half of a double-byte character.
constexpr bool last_byte_stands_alone(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t len = char_length(s, pos);
    if (pos + len == s.size()) return len == 1;
    pos += len;
  }
  return false;
}

}  // namespace bcd::sjis
