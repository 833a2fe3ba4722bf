#include "text/game_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "text/cp932.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bcd::text {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool is_allowed_control(char32_t c) {
  return c == '\t' || c == '\r' || c == '\n';
}

// Whether the ASCII byte `b` may stand in a text whose last byte is at
// `last`: printable, TAB, CR, LF, or the end-of-file mark as the last byte.
// Bitwise rather than short-circuit operators: no branch to mispredict on
// a script's mix of line ends and printable ASCII.
bool is_text_ascii(unsigned char b, bool last) {
  return ((b >= 0x20) & (b != 0x7F)) | (b == '\t') | (b == '\r') | (b == '\n') |
         ((b == 0x1A) & last);
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

std::uint64_t word_at(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The high bit of each byte of `word` below 0x20; bytes above the first
// such byte may be marked too (a borrow), the first one is exact.
std::uint64_t control_bytes(std::uint64_t word) {
  return (word - kEachByte * 0x20) & ~word & kHighBits;
}

// The high bit of each byte of `word` that is 0, first one exact.
std::uint64_t zero_bytes(std::uint64_t word) {
  return (word - kEachByte) & ~word & kHighBits;
}

// The high bit of each byte of `word` that is not printable ASCII (below
// 0x20, 0x7F, or 0x80 and above); as for control_bytes, the first marked
// byte is exact: 0x7F + 1 is the first to reach the high bit, and only
// 0xFF, marked itself, carries into the next byte.
std::uint64_t unprintable_bytes(std::uint64_t word) {
  return control_bytes(word) | (((word + kEachByte) | word) & kHighBits);
}

// The length a PairUtf8 entry holds: its last byte in memory order.
std::uint32_t form_length(std::uint32_t form) {
  if constexpr (std::endian::native == std::endian::little) return form >> 24;
  return form & 0xFF;
}

// The byte of a PairUtf8 entry that holds its length, as a mask of the word.
constexpr std::uint32_t kLengthByte =
    std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0, 0, 0, 0xFF});

// The pair table's entry for the two bytes at `p`: one 16-bit load where
// memory holds the first byte low.
std::uint32_t pair_form(const PairUtf8& pairs, const unsigned char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint16_t both;
    std::memcpy(&both, p, sizeof both);
    return pairs.form[both];
  }
  return pairs.form[p[0] + 256u * p[1]];
}

// The mask of the first `n` bytes of a word, in memory order, for n from 0
// to 3: what a PairUtf8 entry of length n compares.
constexpr std::uint32_t kFirstBytes[4] = {
    0, std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0xFF, 0, 0, 0}),
    std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0xFF, 0xFF, 0, 0}),
    std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0xFF, 0xFF, 0xFF, 0})};

std::uint32_t word32_at(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The text from `p` against the file from `q`, four pairs of the text at a
// time while both have room for four (eight bytes of the text; at most
// twelve of the file and one more for the last four-byte read), so that no
// read checks its bounds: false at a difference, else `p` and `q` moved
// past what matched. It stops, leaving the rest to a character at a time,
// short of room or at a character that is neither in a pair the pair table
// gives nor printable ASCII (a half-width character, a control byte, no
// character at all).
//
// Most of a script is double-byte characters, CR LF and pairs of other
// ASCII, one look each. The four looks are made before anything is
// compared: they do not wait on one another, and one test of the four
// entries' lengths (each 2 or 3, so that they AND to 0 only where one of
// them is 0) tells whether the table gives all four. The compares then
// gather their differences without a branch: which entries are two bytes
// long and which three changes at every line end and every change between
// Japanese and ASCII, and a branch on it would be mispredicted as often.
// The file is only read, never copied: writing a conversion out to compare
// it after was slower, however fewer its instructions.
bool compare_fours(const PairUtf8& pairs, const unsigned char*& p, const unsigned char* end,
                   const char*& q, const char* q_end) {
  while (true) {
    // As many fours as both surely have room for, without a bound checked
    // each; the bounds again once they are done.
    const auto text_room = static_cast<std::size_t>(end - p);
    const auto file_room = static_cast<std::size_t>(q_end - q);
    std::size_t fours = file_room == 0 ? 0 : std::min(text_room / 8, (file_room - 1) / 12);
    if (fours == 0) return true;
    for (; fours > 0; --fours) {
      const std::uint32_t forms[4] = {pair_form(pairs, p), pair_form(pairs, p + 2),
                                      pair_form(pairs, p + 4), pair_form(pairs, p + 6)};
      std::uint32_t differ = 0;
      if ((forms[0] & forms[1] & forms[2] & forms[3] & kLengthByte) != 0) {
        for (std::uint32_t form : forms) {
          differ |= (word32_at(q) ^ form) & kFirstBytes[form_length(form)];
          q += form_length(form);
        }
        if (differ != 0) return false;
        p += 8;
        continue;
      }
      // The pairs before the first the table does not give, then, where
      // that one is ASCII before a lead byte (the end of a run of ASCII of
      // odd length, as common as a line holds such runs), its ASCII byte:
      // the fours go on from the lead byte. This takes less room than a
      // four. Anything else is the caller's.
      for (std::uint32_t form; form_length(form = pair_form(pairs, p)) != 0; p += 2) {
        differ |= (word32_at(q) ^ form) & kFirstBytes[form_length(form)];
        q += form_length(form);
      }
      if (differ != 0) return false;
      if (*p >= 0x80 || !is_text_ascii(*p, false)) return true;
      if (static_cast<unsigned char>(*q) != *p) return false;
      ++p;
      ++q;
    }
  }
}

// Where the printable ASCII that starts at `pos` ends. Most of a script's
// bytes that are not Japanese are such runs, and they are the same bytes in
// both forms: looked at eight at a time instead of through the tables.
std::size_t printable_ascii_end(std::string_view bytes, std::size_t pos) {
  const std::size_t size = bytes.size();
  for (; size - pos >= 8; pos += 8) {
    std::uint64_t marked = unprintable_bytes(word_at(bytes.data() + pos));
    if (marked == 0) continue;
    if constexpr (std::endian::native == std::endian::little) {
      return pos + static_cast<std::size_t>(std::countr_zero(marked)) / 8;
    }
    break;
  }
  while (pos < size) {
    auto b = static_cast<unsigned char>(bytes[pos]);
    if (b < 0x20 || b >= 0x7F) break;
    ++pos;
  }
  return pos;
}

struct Line {
  std::string_view content;
  std::string_view end;  // "\r\n", "\n", "\r" or nothing at the very end
};

// Splits off the line that starts at `pos`, moving `pos` past it.
Line next_line(std::string_view text, std::size_t& pos) {
  std::size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) {
    Line line{text.substr(pos), {}};
    pos = text.size();
    return line;
  }
  std::size_t end_length = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
  Line line{text.substr(pos, end - pos), text.substr(end, end_length)};
  pos = end + end_length;
  return line;
}

bool all_lines_end_in_crlf(std::string_view bytes) {
  bool any = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    Line line = next_line(bytes, pos);
    if (line.end.empty()) break;
    if (line.end != "\r\n") return false;
    any = true;
  }
  return any;
}

std::string cp932_line_to_utf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size() * 3 / 2);
  const DoubleByteUtf8& table = double_byte_utf8();
  for (std::size_t pos = 0; pos < bytes.size();) {
    Utf8Form form = cp932_utf8_form(bytes, pos, table);
    utf8.append(form.utf8, form.utf8_length);
    pos += form.length;
  }
  return utf8;
}

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::optional<Decoded> d = utf8_decode(bytes, pos);
    if (!d) return false;
    pos += d->length;
  }
  return true;
}

// The line end the original uses most (CR LF where two are as common), or
// nothing for an original of one line: what an edited line ends with. A
// script with mixed line ends keeps its usual one for new lines.
std::string_view usual_line_end(std::string_view original) {
  std::size_t crlf = 0;
  std::size_t lf = 0;
  std::size_t cr = 0;
  for (std::size_t pos = 0; pos < original.size();) {
    std::string_view end = next_line(original, pos).end;
    if (end == "\r\n") {
      ++crlf;
    } else if (end == "\n") {
      ++lf;
    } else if (end == "\r") {
      ++cr;
    }
  }
  if (crlf == 0 && lf == 0 && cr == 0) return {};
  if (crlf >= lf && crlf >= cr) return "\r\n";
  return lf >= cr ? "\n" : "\r";
}

// The line end to write for a line of the edited file that ended with
// `edited_end`: none where the editor left the last line without one, else
// `original_end`, the end of the original's line it equals (a lone CR
// included) or the original's usual one, and the editor's own only where
// the original has none to give.
std::string_view line_end_for(std::string_view edited_end, std::string_view original_end,
                              TextBack& back) {
  if (edited_end.empty() || original_end.empty()) return edited_end;
  if (original_end == "\r\n" && edited_end == "\n") back.restored_crlf = true;
  return original_end;
}

}  // namespace

bool is_game_text(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > kMaxTextSize) return false;
  const DoubleByteUtf8& table = double_byte_utf8();
  const std::size_t size = bytes.size();
  bool beyond_ascii = false;
  for (std::size_t pos = 0; pos < size;) {
    auto b = static_cast<unsigned char>(bytes[pos]);
    if (b >= 0x80) {
      // Every character beyond ASCII is one of the table's, none a control.
      Utf8Form form = cp932_utf8_form(bytes, pos, table);
      if (form.length == 0) return false;
      pos += form.length;
      beyond_ascii = true;
    } else if (b < 0x20 || b == 0x7F) {
      if (!is_text_ascii(b, pos + 1 == size)) return false;
      ++pos;
    } else {
      pos = printable_ascii_end(bytes, pos);
    }
  }
  return beyond_ascii || all_lines_end_in_crlf(bytes);
}

void GameTextScan::feed(std::string_view piece) {
  if (piece.empty()) return;
  empty_ = false;
  const DoubleByteUtf8& table = double_byte_utf8();
  for (char c : piece) {
    if (refused_) return;
    auto b = static_cast<unsigned char>(c);
    if (end_of_file_mark_) {
      refused_ = true;
    } else if (lead_ >= 0) {
      std::uint8_t row = table.row[lead_];
      refused_ = table.code[row * 256u + b][3] == 0;
      lead_ = -1;
    } else if (b >= 0x80) {
      beyond_ascii_ = true;
      if (b < 0xA1 || b > 0xDF) {
        refused_ = table.row[b] == DoubleByteUtf8::kNoRow;
        lead_ = b;
      }
    } else if (b == 0x1A) {
      end_of_file_mark_ = true;
    } else if ((b < 0x20 && !is_allowed_control(b)) || b == 0x7F) {
      refused_ = true;
    }
    // The line ends as all_lines_end_in_crlf sees them.
    if (after_cr_ && b != '\n') all_crlf_ = false;
    if (b == '\n') {
      any_line_end_ = true;
      all_crlf_ = all_crlf_ && after_cr_;
    }
    after_cr_ = b == '\r';
  }
}

bool GameTextScan::text() const {
  return !empty_ && !refused_ && lead_ < 0 &&
         (beyond_ascii_ || (any_line_end_ && all_crlf_ && !after_cr_));
}

bool is_game_text_as_utf8(std::string_view bytes, std::string_view edited) {
  const std::size_t size = bytes.size();
  // No character's UTF-8 form is shorter than its code.
  if (size == 0 || size > kMaxTextSize || edited.size() < size) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + size;
  const char* q = edited.data();
  const char* const q_end = q + edited.size();
  const PairUtf8& pairs = pair_utf8();
  const DoubleByteUtf8& table = double_byte_utf8();
  while (p != end) {
    if (!compare_fours(pairs, p, end, q, q_end)) return false;
    if (p == end) break;
    // A character at a time where the fours stopped.
    auto b = *p;
    if (b < 0x80) {
      if (q == q_end || static_cast<unsigned char>(*q) != b || !is_text_ascii(b, p + 1 == end)) {
        return false;
      }
      ++p;
      ++q;
      continue;
    }
    const auto pos =
        static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(bytes.data()));
    Utf8Form form = cp932_utf8_form(bytes, pos, table);
    if (form.length == 0 || static_cast<std::size_t>(q_end - q) < form.utf8_length ||
        std::memcmp(q, form.utf8, form.utf8_length) != 0) {
      return false;
    }
    p += form.length;
    q += form.utf8_length;
  }
  if (q != q_end) return false;
  // Only a text all in ASCII is its own UTF-8, byte for byte and as long.
  bool beyond_ascii = edited.size() != size || std::any_of(bytes.begin(), bytes.end(), [](char c) {
                        return static_cast<unsigned char>(c) >= 0x80;
                      });
  return beyond_ascii || all_lines_end_in_crlf(bytes);
}

bool may_begin_game_text(std::string_view head) {
  // No trail byte is below 0x40: every byte below 0x20 is a character of
  // its own. The end-of-file mark may be the member's last byte. A text's
  // head is looked at eight bytes at a time, each suspect word byte by byte.
  auto refused = [](char c) {
    auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && !is_allowed_control(b) && b != 0x1A) || b == 0x7F;
  };
  std::size_t pos = 0;
#if defined(__SSE2__)
  // Every x86-64 processor has SSE2: sixteen bytes at a time, each byte
  // told exactly, so that the line ends of a script (a CR or an LF in most
  // words) cost no second look.
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i none = _mm_set1_epi8(-1);
  for (; head.size() - pos >= 16; pos += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(head.data() + pos));
    // Below 0x20 as unsigned bytes: from 0 to 0x1F as signed ones, since
    // 0x80 and above are negative.
    const __m128i control = _mm_and_si128(_mm_cmplt_epi8(v, space), _mm_cmpgt_epi8(v, none));
    const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8(0x1A))));
    const __m128i bad =
        _mm_or_si128(_mm_andnot_si128(allowed, control), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
    if (_mm_movemask_epi8(bad) != 0) return false;
  }
#endif
  for (; head.size() - pos >= 8; pos += 8) {
    std::uint64_t word = word_at(head.data() + pos);
    if ((control_bytes(word) | zero_bytes(word ^ (kEachByte * 0x7F))) != 0 &&
        std::any_of(head.begin() + pos, head.begin() + pos + 8, refused)) {
      return false;
    }
  }
  return std::none_of(head.begin() + pos, head.end(), refused);
}

std::string game_text_to_utf8(std::string_view bytes) {
  return cp932_line_to_utf8(bytes);
}

std::optional<std::string_view> game_text_as_utf8(std::string_view bytes, std::string& room) {
  if (bytes.empty() || bytes.size() > kMaxTextSize) return std::nullopt;
  // A picture or a sound shows itself in its first bytes, before any room
  // is made for a conversion.
  if (!may_begin_game_text(bytes.substr(0, 512))) return std::nullopt;
  // Room for the worst case (every byte a half-width kana, three bytes each)
  // so that the loop writes without checking.
  if (room.size() < bytes.size() * 3) room.resize(bytes.size() * 3);
  char* to = room.data();
  const DoubleByteUtf8& table = double_byte_utf8();
  bool beyond_ascii = false;
  bool any_line_end = false;
  bool all_crlf = true;  // every CR followed by LF, every LF after a CR
  const std::size_t size = bytes.size();
  const auto* const first = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t pos = 0; pos < size;) {
    auto b = static_cast<unsigned char>(bytes[pos]);
    if (b >= 0x80) {
      beyond_ascii = true;
      // A run of double-byte codes, one table look and one four-byte write
      // each: no code makes more than three bytes of its two, so the room
      // made above holds the fourth.
      const unsigned char* from = first + pos;
      for (const unsigned char* const last = first + size - 1; from < last; from += 2) {
        std::uint8_t row = table.row[from[0]];
        if (row == DoubleByteUtf8::kNoRow) break;
        const char* code = table.code[row * 256u + from[1]];
        auto length = static_cast<unsigned char>(code[3]);
        if (length == 0) return std::nullopt;
        std::memcpy(to, code, 4);
        to += length;
      }
      if (from != first + pos) {
        pos = static_cast<std::size_t>(from - first);
        continue;
      }
      // A half-width character, or a lead byte at the very end.
      Utf8Form form = cp932_utf8_form(bytes, pos, table);
      if (form.length == 0) return std::nullopt;
      for (std::size_t k = 0; k < form.utf8_length; ++k) *to++ = form.utf8[k];
      pos += form.length;
      continue;
    }
    if (b >= 0x20 && b != 0x7F) {
      std::size_t end = printable_ascii_end(bytes, pos);
      std::memcpy(to, bytes.data() + pos, end - pos);
      to += end - pos;
      pos = end;
      continue;
    }
    if (b == '\n') {
      any_line_end = true;
      all_crlf = all_crlf && pos > 0 && bytes[pos - 1] == '\r';
    } else if (b == '\r') {
      all_crlf = all_crlf && pos + 1 < size && bytes[pos + 1] == '\n';
    } else if (b != '\t' && !(b == 0x1A && pos + 1 == size)) {
      return std::nullopt;
    }
    *to++ = static_cast<char>(b);
    ++pos;
  }
  if (!beyond_ascii && !(any_line_end && all_crlf)) return std::nullopt;
  return std::string_view(room.data(), static_cast<std::size_t>(to - room.data()));
}

TextBack utf8_to_game_text(std::string_view original, std::string_view edited) {
  TextBack back;
  if (!is_valid_utf8(edited)) return back;
  back.converted = true;
  if (edited.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    edited.remove_prefix(kUtf8ByteOrderMark.size());
    back.dropped_byte_order_mark = true;
  }
  if (edited == game_text_to_utf8(original)) {
    back.bytes = original;
    back.unchanged = true;
    return back;
  }
  // The original's lines by their conversion. Lines that convert alike may
  // differ in their bytes (a character with two codes): an edited line takes
  // the first such line at or after the one that matched last, so that a
  // text edited in places keeps each line's own bytes.
  std::vector<Line> original_lines;
  std::unordered_map<std::string, std::vector<std::size_t>> lines_by_text;
  for (std::size_t pos = 0; pos < original.size();) {
    Line line = next_line(original, pos);
    lines_by_text[cp932_line_to_utf8(line.content)].push_back(original_lines.size());
    original_lines.push_back(line);
  }
  const std::string_view usual_end = usual_line_end(original);
  std::size_t cursor = 0;
  std::size_t number = 0;
  for (std::size_t pos = 0; pos < edited.size();) {
    Line line = next_line(edited, pos);
    ++number;
    std::string_view end = usual_end;
    auto kept = lines_by_text.find(std::string(line.content));
    if (kept != lines_by_text.end()) {
      const std::vector<std::size_t>& at = kept->second;
      auto next = std::lower_bound(at.begin(), at.end(), cursor);
      std::size_t index = next != at.end() ? *next : at.front();
      back.bytes += original_lines[index].content;
      // The original's last line may have had no end: the usual one then.
      if (!original_lines[index].end.empty()) end = original_lines[index].end;
      cursor = index + 1;
    } else {
      std::size_t column = 0;
      for (std::size_t at = 0; at < line.content.size();) {
        std::optional<Decoded> d = utf8_decode(line.content, at);
        ++column;
        if (!cp932_encode(d->c, back.bytes) && back.unencodable_count++ < kUnencodableListed) {
          back.unencodable.push_back({number, column, d->c});
        }
        at += d->length;
      }
    }
    back.bytes += line_end_for(line.end, end, back);
  }
  if (back.unencodable_count > 0) back.bytes.clear();
  back.unchanged = back.unencodable_count == 0 && back.bytes == original;
  return back;
}

}  // namespace bcd::text
