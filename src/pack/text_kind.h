// What kind of text a member holds, for the warnings about edits that the
// game would misread. The game reads its scripts as Shift_JIS; most editors
// save UTF-8, some add a byte-order mark, some change the line ends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace bcd {

// The same facts gathered from a text fed in pieces of any size, so that a
// member is never held whole: a CR at the end of one piece and its line feed
// at the start of the next are one CR LF, a double-byte character may be cut.
class TextScan {
 public:
  void feed(std::string_view bytes);

  // As is_shift_jis_text on everything fed.
  bool shift_jis(bool needs_double_byte, bool may_be_cut = false) const;
  // Nothing fed after this can make it Shift_JIS text.
  bool not_shift_jis() const { return !sjis_valid_; }
  bool utf8_beyond_ascii() const { return utf8_valid_ && utf8_left_ == 0 && utf8_beyond_; }
  bool byte_order_mark() const;
  bool crlf() const { return crlf_; }
  bool bare_lf() const { return bare_lf_; }
  bool nul() const { return nul_; }

 private:
  void feed_shift_jis(unsigned char b);
  void feed_utf8(unsigned char b);
  void feed_line_end(unsigned char b);

  bool sjis_valid_ = true;
  bool sjis_double_byte_ = false;
  bool sjis_lead_pending_ = false;
  bool utf8_valid_ = true;
  bool utf8_beyond_ = false;
  std::size_t utf8_left_ = 0;    // continuation bytes still due
  unsigned char utf8_lead_ = 0;  // a sequence's first byte, until its second is seen
  std::string head_;             // the first bytes, for a byte-order mark
  bool after_cr_ = false;
  bool crlf_ = false;
  bool bare_lf_ = false;
  bool nul_ = false;
};

// Valid Shift_JIS (code page 932) without a NUL byte; with
// `needs_double_byte`, also holding at least one double-byte character, which
// tells Japanese text from plain ASCII. A double-byte character cut by the
// end counts as valid when `may_be_cut` (a prefix of a longer text).
bool is_shift_jis_text(std::string_view bytes, bool needs_double_byte, bool may_be_cut = false);

// Valid UTF-8 holding at least one character outside ASCII.
bool is_utf8_beyond_ascii(std::string_view bytes);

// Begins with the byte-order mark of UTF-8 or UTF-16.
bool begins_with_byte_order_mark(std::string_view bytes);

// Holds a CR LF line end.
bool has_crlf(std::string_view bytes);

// Holds a line feed without a CR before it.
bool has_bare_lf(std::string_view bytes);

// Feeds `size` bytes at `offset` of `file` to `scan` (a TextScan, or any
// scan with a feed of pieces) a piece at a time, so that a member is never
// held whole, stopping early once `done` says nothing more is needed; false
// when they cannot be read.
template <typename Scan, typename Done>
bool scan_bytes(platform::InputFile& file, std::int64_t offset, std::int64_t size, Scan& scan,
                Done done) {
  constexpr std::size_t kPiece = 64 * 1024;
  std::string piece(kPiece, '\0');
  for (std::int64_t at = 0; at < size && !done(scan);) {
    std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(size - at, kPiece));
    if (file.read_at(offset + at, {piece.data(), want}) != static_cast<std::ptrdiff_t>(want)) {
      return false;
    }
    scan.feed({piece.data(), want});
    at += static_cast<std::int64_t>(want);
  }
  return true;
}

}  // namespace bcd
