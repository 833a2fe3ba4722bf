/*
 * Converts between UTF-16 and the two byte encodings the tool carries. Shift_JIS goes through code
 * page 932 with strict flags, after an ASCII shortcut and a well-formedness check from sjis. UTF-8
 * is encoded and decoded by hand so that lone surrogates pass through both ways, letting every
 * name the system gave convert back unchanged. wide_from_piece picks the direction from a piece's
 * encoding tag.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>

#include "common/sjis.h"

namespace bcd::platform::win32 {
namespace {

constexpr UINT kShiftJisCodePage = 932;

// Text that is all ASCII is widened byte by byte, with no system call.
bool is_ascii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::wstring ascii_widened(std::string_view bytes) {
  return std::wstring(bytes.begin(), bytes.end());
}

// Writes any value in 1-4 bytes, surrogates included as three bytes: U+D800 gives ED A0 80.
void append_utf8(std::string& out, char32_t c) {
  auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (c < 0x80) {
    out += byte(c);
  } else if (c < 0x800) {
    out += byte(0xC0 | (c >> 6));
    out += byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += byte(0xE0 | (c >> 12));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  } else {
    out += byte(0xF0 | (c >> 18));
    out += byte(0x80 | ((c >> 12) & 0x3F));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  }
}

bool is_high_surrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Values above U+FFFF split into a pair. For example, U+1F600 less 0x10000 is 0xF600, which gives
// D83D DE00.
void append_utf16(std::wstring& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<wchar_t>(c);
    return;
  }
  c -= 0x10000;
  out += static_cast<wchar_t>(0xD800 + (c >> 10));
  out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
}

struct Decoded {
  char32_t value = 0;
  std::size_t length = 0;  // 0: no valid sequence starts here
};

// The code point whose UTF-8 form starts at `pos`, surrogates allowed.
Decoded decode_utf8(std::string_view bytes, std::size_t pos) {
  unsigned char first = static_cast<unsigned char>(bytes[pos]);
  if (first < 0x80) return {first, 1};
  // The length comes from the lead byte. A continuation byte 0x80-0xBF as lead gives 0, and leads
  // above 0xF4 are refused.
  std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
  if (length == 0 || first > 0xF4 || pos + length > bytes.size()) return {};
  // 0x7F >> length keeps the lead's payload bits: 5 for two bytes, 4 for three and 3 for four.
  char32_t value = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(bytes[pos + i]);
    if ((next & 0xC0) != 0x80) return {};
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms fall below the least value for their length: C0 80 decodes to 0, below 0x80.
  // Surrogates are let through here, unlike in text::utf8_decode.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kShortest[length] || value > 0x10FFFF) return {};
  return {value, length};
}

}  // namespace

std::optional<std::wstring> wide_from_shift_jis(std::string_view bytes) {
  if (is_ascii(bytes)) return ascii_widened(bytes);
  if (!sjis::is_well_formed(bytes)) return std::nullopt;
  int size = static_cast<int>(bytes.size());
  // The first call counts UTF-16 units and the second fills them in; MB_ERR_INVALID_CHARS makes
  // either call fail rather than substitute a character.
  int length = ::MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                                     nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                            wide.data(), length) != length) {
    return std::nullopt;
  }
  return wide;
}

std::optional<std::string> shift_jis_from_wide(std::wstring_view text) {
  // Empty text returns early because WideCharToMultiByte returns 0 for a zero-length input, which
  // would read as failure.
  if (text.empty()) return std::string();
  int size = static_cast<int>(text.size());
  BOOL used_default = FALSE;
  // used_default is checked after both the counting call and the writing call; together with
  // WC_NO_BEST_FIT_CHARS it reveals any character with no exact code page 932 form.
  int length = ::WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                     nullptr, 0, nullptr, &used_default);
  if (length <= 0 || used_default) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (::WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, text.data(), size,
                            bytes.data(), length, nullptr, &used_default) != length ||
      used_default) {
    return std::nullopt;
  }
  return bytes;
}

std::string utf8_from_wide(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    char32_t c = text[pos];
    // Only a high surrogate directly followed by a low one is joined; a lone surrogate is written
    // as its own value. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (is_high_surrogate(c) && pos + 1 < text.size() && is_low_surrogate(text[pos + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[pos + 1] - 0xDC00);
      ++pos;
    }
    append_utf8(out, c);
  }
  return out;
}

std::optional<std::wstring> wide_from_utf8(std::string_view bytes) {
  std::wstring out;
  // UTF-16 never needs more units than the UTF-8 had bytes, so this reserve is enough.
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    Decoded d = decode_utf8(bytes, pos);
    // Any invalid sequence fails the whole conversion; nothing is replaced.
    if (d.length == 0) return std::nullopt;
    append_utf16(out, d.value);
    pos += d.length;
  }
  return out;
}

std::optional<std::wstring> wide_from_piece(Piece piece) {
  return piece.encoding == Encoding::shift_jis ? wide_from_shift_jis(piece.bytes)
                                               : wide_from_utf8(piece.bytes);
}

}  // namespace bcd::platform::win32
