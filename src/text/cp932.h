// Code page 932 (Shift_JIS as Windows has it) character by character, from
// a table of its own: the same on every platform, and never unavailable
// whatever the process has run out of.
#pragma once

#include <cstddef>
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
