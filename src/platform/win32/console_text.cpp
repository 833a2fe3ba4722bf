#include "platform/win32/console_text.h"

#include <algorithm>
#include <optional>

#include "common/sjis.h"
#include "platform/shown_escaped.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform::win32 {
namespace {

bool is_surrogate(wchar_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// The length of the character at `pos`: a surrogate pair is one.
std::size_t char_length(std::wstring_view text, std::size_t pos) {
  bool pair = text[pos] >= 0xD800 && text[pos] <= 0xDBFF && pos + 1 < text.size() &&
              text[pos + 1] >= 0xDC00 && text[pos + 1] <= 0xDFFF;
  return pair ? 2 : 1;
}

char32_t code_point(std::wstring_view ch) {
  if (ch.size() == 1) return ch[0];
  return 0x10000 + ((static_cast<char32_t>(ch[0]) - 0xD800) << 10) + (ch[1] - 0xDC00);
}

// "\uXXXX", or "\UXXXXXXXX" past U+FFFF: a character that cannot be shown
// as itself, named by its code.
template <class String>
void append_stand_in(String& out, char32_t c) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  int digits = c > 0xFFFF ? 8 : 4;
  out.push_back('\\');
  out.push_back(c > 0xFFFF ? 'U' : 'u');
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out.push_back(kHex[(c >> shift) & 0xF]);
  }
}

void append_wide(std::wstring& out, std::wstring_view text, LineEnds ends) {
  for (std::size_t pos = 0; pos < text.size();) {
    std::wstring_view ch = text.substr(pos, char_length(text, pos));
    pos += ch.size();
    if (ch == L"\n") {
      out += ends == LineEnds::crlf ? L"\r\n" : L"\n";
    } else if (ch.size() == 1 && is_surrogate(ch[0])) {
      append_stand_in(out, ch[0]);
    } else if (acts_on_terminal(code_point(ch))) {
      append_escaped(out, utf8_from_wide(ch));
    } else {
      out += ch;
    }
  }
}

// Character by character when the whole does not convert. A double-byte
// character that code page 932 leaves unassigned is escaped whole, so its
// second byte does not turn up as an unrelated ASCII character.
void append_shift_jis(std::wstring& out, std::string_view bytes, LineEnds ends) {
  if (std::optional<std::wstring> whole = wide_from_shift_jis(bytes)) {
    append_wide(out, *whole, ends);
    return;
  }
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::string_view ch = bytes.substr(pos, sjis::char_length(bytes, pos));
    pos += ch.size();
    if (std::optional<std::wstring> wide = wide_from_shift_jis(ch)) {
      append_wide(out, *wide, ends);
    } else {
      append_escaped(out, ch);
    }
  }
}

// A native name is UTF-8 of what the system gave; bytes that are not (none
// should reach here) are shown escaped.
void append_native(std::wstring& out, std::string_view bytes, LineEnds ends) {
  if (std::optional<std::wstring> wide = wide_from_utf8(bytes)) {
    append_wide(out, *wide, ends);
  } else {
    append_escaped(out, bytes);
  }
}

bool is_ascii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string redirected_text(const Piece& piece) {
  if (piece.encoding == Encoding::shift_jis || is_ascii(piece.bytes)) {
    return std::string(piece.bytes);
  }
  std::optional<std::wstring> wide = wide_from_utf8(piece.bytes);
  if (!wide) return std::string(piece.bytes);
  if (std::optional<std::string> whole = shift_jis_from_wide(*wide)) return *whole;
  std::string out;
  std::wstring_view text = *wide;
  for (std::size_t pos = 0; pos < text.size();) {
    std::wstring_view ch = text.substr(pos, char_length(text, pos));
    pos += ch.size();
    if (std::optional<std::string> bytes = shift_jis_from_wide(ch)) {
      out += *bytes;
    } else {
      append_stand_in(out, code_point(ch));
    }
  }
  return out;
}

std::wstring console_text(std::span<const Piece> message, LineEnds ends) {
  std::wstring out;
  for (const Piece& piece : message) {
    if (piece.encoding == Encoding::shift_jis) {
      append_shift_jis(out, piece.bytes, ends);
    } else {
      append_native(out, piece.bytes, ends);
    }
  }
  return out;
}

void show_on_console(HANDLE out, std::wstring& text) {
  const wchar_t* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // The console takes a limited amount per call on older systems.
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 8192));
    DWORD written = 0;
    if (!::WriteConsoleW(out, data, chunk, &written, nullptr) || written == 0) break;
    data += written;
    left -= written;
  }
  text.clear();
}

}  // namespace bcd::platform::win32
