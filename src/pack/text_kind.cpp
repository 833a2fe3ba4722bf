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

void TextScan::feed_shift_jis(unsigned char b) {
  if (sjis_lead_pending_) {
    sjis_lead_pending_ = false;
    if (!sjis::is_trail_byte(b)) sjis_valid_ = false;
    sjis_double_byte_ = true;
  } else if (b == 0 || is_unused_single_byte(b)) {
    sjis_valid_ = false;
  } else if (sjis::is_lead_byte(b)) {
    sjis_lead_pending_ = true;
  }
}

void TextScan::feed_utf8(unsigned char b) {
  if (utf8_left_ > 0) {
    if ((b & 0xC0) != 0x80) utf8_valid_ = false;
    // After these leads the second byte's range is narrower: an overlong
    // form, a surrogate or a code point past U+10FFFF is no UTF-8, and
    // --text, which converts only UTF-8, would pack it as it is.
    unsigned char lead = utf8_lead_;
    utf8_lead_ = 0;
    if ((lead == 0xE0 && b < 0xA0) || (lead == 0xED && b > 0x9F) || (lead == 0xF0 && b < 0x90) ||
        (lead == 0xF4 && b > 0x8F)) {
      utf8_valid_ = false;
    }
    --utf8_left_;
    return;
  }
  std::size_t length = utf8_length(b);
  if (length == 0) utf8_valid_ = false;
  if (length > 1) {
    utf8_beyond_ = true;
    utf8_left_ = length - 1;
    utf8_lead_ = b;
  }
}

void TextScan::feed_line_end(unsigned char b) {
  if (b == '\n') (after_cr_ ? crlf_ : bare_lf_) = true;
  after_cr_ = b == '\r';
  nul_ = nul_ || b == 0;
}

void TextScan::feed(std::string_view bytes) {
  if (head_.size() < 3) head_ += bytes.substr(0, 3 - head_.size());
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (sjis_valid_) feed_shift_jis(b);
    if (utf8_valid_) feed_utf8(b);
    feed_line_end(b);
  }
}

bool TextScan::shift_jis(bool needs_double_byte, bool may_be_cut) const {
  return sjis_valid_ && (may_be_cut || !sjis_lead_pending_) &&
         (sjis_double_byte_ || !needs_double_byte);
}

bool TextScan::byte_order_mark() const {
  std::string_view head = head_;
  return head.starts_with("\xEF\xBB\xBF") || head.starts_with("\xFF\xFE") ||
         head.starts_with("\xFE\xFF");
}

namespace {

TextScan scanned(std::string_view bytes) {
  TextScan scan;
  scan.feed(bytes);
  return scan;
}

}  // namespace

bool is_shift_jis_text(std::string_view bytes, bool needs_double_byte, bool may_be_cut) {
  return scanned(bytes).shift_jis(needs_double_byte, may_be_cut);
}

bool is_utf8_beyond_ascii(std::string_view bytes) {
  return scanned(bytes).utf8_beyond_ascii();
}

bool begins_with_byte_order_mark(std::string_view bytes) {
  return scanned(bytes.substr(0, 3)).byte_order_mark();
}

bool has_crlf(std::string_view bytes) {
  return scanned(bytes).crlf();
}

bool has_bare_lf(std::string_view bytes) {
  return scanned(bytes).bare_lf();
}

}  // namespace bcd
