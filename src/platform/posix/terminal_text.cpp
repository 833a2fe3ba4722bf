#include "platform/posix/terminal_text.h"

#include "common/sjis.h"
#include "platform/shown_escaped.h"
#include "text/cp932.h"

namespace bcd::platform::posix {
namespace {

// Where the run of printable ASCII (and tabs and line feeds) from `pos`
// ends: most of every line, which reads the same in every encoding here and
// goes across in one piece.
std::size_t plain_end(std::string_view bytes, std::size_t pos) {
  while (pos < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[pos]);
    if (c >= 0x7F || (c < 0x20 && c != '\t' && c != '\n')) break;
    ++pos;
  }
  return pos;
}

// A character's bytes as they are, unless the terminal would act on it.
void append_shown(std::string& out, char32_t c, std::string_view bytes) {
  if (acts_on_terminal(c)) {
    append_escaped(out, bytes);
  } else {
    out += bytes;
  }
}

// A double-byte character that CP932 leaves unassigned is escaped whole, so
// its second byte does not turn up as an unrelated ASCII character.
void append_shift_jis(std::string& out, std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (std::size_t end = plain_end(bytes, pos); end != pos) {
      out.append(bytes, pos, end - pos);
      pos = end;
      continue;
    }
    std::string_view ch = bytes.substr(pos, sjis::char_length(bytes, pos));
    pos += ch.size();
    unsigned char first = static_cast<unsigned char>(ch[0]);
    if (first < 0x80) {
      append_shown(out, first, ch);
      continue;
    }
    // The in-process table: a call into iconv per character was most of
    // the time a member's line took. It leaves the user-defined area out,
    // which no terminal font shows anyway: those codes show as escapes.
    std::optional<text::Decoded> decoded = text::cp932_decode(ch, 0);
    if (!decoded || decoded->length != ch.size()) {
      append_escaped(out, ch);
    } else {
      text::append_utf8(decoded->c, out);  // CP932 has no control characters above ASCII
    }
  }
}

struct Utf8Char {
  char32_t code_point = 0;
  std::size_t length = 0;  // 0: not valid UTF-8 here
};

// Overlong forms, surrogates and code points past U+10FFFF are not valid.
Utf8Char decode_utf8(std::string_view s, std::size_t pos) {
  unsigned char first = static_cast<unsigned char>(s[pos]);
  if (first < 0x80) return {first, 1};
  std::size_t length = 0;
  char32_t c = 0;
  char32_t smallest = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    c = first & 0x1F;
    smallest = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    c = first & 0x0F;
    smallest = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    c = first & 0x07;
    smallest = 0x10000;
  } else {
    return {};
  }
  if (length > s.size() - pos) return {};
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(s[pos + i]);
    if ((next & 0xC0) != 0x80) return {};
    c = (c << 6) | (next & 0x3F);
  }
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {c, length};
}

void append_native(std::string& out, std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (std::size_t end = plain_end(bytes, pos); end != pos) {
      out.append(bytes, pos, end - pos);
      pos = end;
      continue;
    }
    Utf8Char ch = decode_utf8(bytes, pos);
    if (ch.length == 0) {
      append_escaped(out, bytes.substr(pos, 1));
      ++pos;
      continue;
    }
    append_shown(out, ch.code_point, bytes.substr(pos, ch.length));
    pos += ch.length;
  }
}

}  // namespace

std::string terminal_text(std::span<const Piece> message) {
  std::string out;
  append_terminal_text(out, message);
  return out;
}

void append_terminal_text(std::string& out, std::span<const Piece> message) {
  for (const Piece& piece : message) {
    if (piece.encoding == Encoding::shift_jis) {
      append_shift_jis(out, piece.bytes);
    } else {
      append_native(out, piece.bytes);
    }
  }
}

}  // namespace bcd::platform::posix
