#include "pack/text_kind.h"

#include "common/sjis.h"

namespace bcd {
namespace {

// Single bytes that code page 932 leaves without a character.
bool is_unused_single_byte(unsigned char b) {
  return b == 0x80 || b == 0xA0 || b >= 0xFD;
}

// The length of the UTF-8 sequence that starts with `b`; 0 for a byte that
// starts none.
std::size_t utf8_length(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

bool is_shift_jis_text(std::string_view bytes, bool needs_double_byte, bool may_be_cut) {
  bool double_byte = false;
  for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
    unsigned char b = static_cast<unsigned char>(bytes[pos]);
    if (b == 0 || is_unused_single_byte(b)) return false;
    if (!sjis::is_lead_byte(b)) continue;
    if (pos + 1 == bytes.size()) return may_be_cut && (double_byte || !needs_double_byte);
    if (!sjis::is_trail_byte(static_cast<unsigned char>(bytes[pos + 1]))) return false;
    double_byte = true;
    ++pos;
  }
  return double_byte || !needs_double_byte;
}

bool is_utf8_beyond_ascii(std::string_view bytes) {
  bool beyond = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t length = utf8_length(static_cast<unsigned char>(bytes[pos]));
    if (length == 0 || pos + length > bytes.size()) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(bytes[pos + i]) & 0xC0) != 0x80) return false;
    }
    beyond = beyond || length > 1;
    pos += length;
  }
  return beyond;
}

bool begins_with_byte_order_mark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
         bytes.starts_with("\xFE\xFF");
}

bool has_crlf(std::string_view bytes) {
  return bytes.find("\r\n") != std::string_view::npos;
}

bool has_bare_lf(std::string_view bytes) {
  for (std::size_t pos = bytes.find('\n'); pos != std::string_view::npos;
       pos = bytes.find('\n', pos + 1)) {
    if (pos == 0 || bytes[pos - 1] != '\r') return true;
  }
  return false;
}

}  // namespace bcd
