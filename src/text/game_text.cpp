#include "text/game_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "text/cp932.h"

namespace bcd::text {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool is_allowed_control(char32_t c) {
  return c == '\t' || c == '\r' || c == '\n';
}

// Whether the ASCII byte `b` may stand in a text whose last byte is at
// `last`: printable, TAB, CR, LF, or the end-of-file mark as the last byte.
bool is_text_ascii(unsigned char b, bool last) {
  return (b >= 0x20 && b != 0x7F) || is_allowed_control(b) || (b == 0x1A && last);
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

// Whether the `n` bytes at `a` and `b` are the same: for the short runs
// between a script's Japanese, without a call.
bool same_bytes(const char* a, const char* b, std::size_t n) {
  for (; n >= 8; a += 8, b += 8, n -= 8) {
    if (word_at(a) != word_at(b)) return false;
  }
  for (; n > 0; ++a, ++b, --n) {
    if (*a != *b) return false;
  }
  return true;
}

// The first n bytes of a word as memory holds it, for n from 0 to 3.
constexpr std::uint32_t kFirstBytes[4] = {
    0, std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0xFF, 0, 0, 0}),
    std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0xFF, 0xFF, 0, 0}),
    std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0xFF, 0xFF, 0xFF, 0})};

// Whether the four bytes at `edited` begin with the UTF-8 form `code` of
// `length` bytes (the table's four bytes): one compare.
bool begins_with_form(const char* edited, const char* code, std::size_t length) {
  std::uint32_t want;
  std::uint32_t got;
  std::memcpy(&want, code, 4);
  std::memcpy(&got, edited, 4);
  return ((want ^ got) & kFirstBytes[length]) == 0;
}

// Whether `edited` goes on at `at` with the UTF-8 of `form`, a character
// beyond ASCII.
bool continues_with(std::string_view edited, std::size_t at, const Utf8Form& form) {
  std::size_t left = edited.size() - at;
  if (left >= 4) return begins_with_form(edited.data() + at, form.utf8, form.utf8_length);
  return left >= form.utf8_length && same_bytes(edited.data() + at, form.utf8, form.utf8_length);
}

// The length a PairUtf8 entry holds: its last byte in memory order.
unsigned form_length(std::uint32_t form) {
  unsigned char bytes[4];
  std::memcpy(bytes, &form, sizeof bytes);
  return bytes[3];
}

// An entry of three bytes of UTF-8: the mask that keeps its form, and its
// length where the entry holds it.
constexpr std::uint32_t kThreeLong =
    std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0, 0, 0, 3});
constexpr std::uint32_t kTwoLong =
    std::bit_cast<std::uint32_t>(std::array<unsigned char, 4>{0, 0, 0, 2});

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

// The high bit of each byte of `low` (bytes below 0x80) that is `c`.
constexpr std::uint64_t ascii_bytes_equal(std::uint64_t low, unsigned char c) {
  return ~((low ^ (kEachByte * c)) + kEachByte * 0x7F) & kHighBits;
}

// The run of ASCII at `p` (up to a word; its first byte is ASCII) against
// the file at `q`, where both have a word's room: its length, or 0 when the
// file differs or a byte is no text. Its bytes below 0x20 and 0x7F are marked
// exactly (the high bits cleared first, so no byte carries into the next);
// TAB, CR and LF pass at once, any other only as the text's last byte.
std::size_t ascii_run(const unsigned char* p, const char* q, const unsigned char* end) {
  std::uint64_t word = word_at(reinterpret_cast<const char*>(p));
  std::uint64_t beyond = word & kHighBits;
  std::size_t run = beyond == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(beyond)) / 8;
  std::uint64_t in_run = run == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * run)) - 1;
  if (((word ^ word_at(q)) & in_run) != 0) return 0;
  std::uint64_t low = word & ~kHighBits;
  std::uint64_t odd = (~(low + kEachByte * 0x60) | (low + kEachByte)) & kHighBits & in_run;
  if (odd == 0) return run;
  odd &=
      ~(ascii_bytes_equal(low, '\r') | ascii_bytes_equal(low, '\n') | ascii_bytes_equal(low, '\t'));
  for (; odd != 0; odd &= odd - 1) {
    std::size_t k = static_cast<std::size_t>(std::countr_zero(odd)) / 8;
    if (!is_text_ascii(p[k], p + k + 1 == end)) return 0;
  }
  return run;
}

// The bulk of is_game_text_as_utf8: the text from `pos` and the file from
// `at` side by side while both have a word's room, so that no read below
// checks its bounds. A double-byte character is one look into the pair
// table and one compare; a run of ASCII (line ends included) is compared a
// word at a time. False at the first difference, or at bytes that are no
// text; else `pos` and `at` are moved past what matched.
bool compare_while_room(std::string_view bytes, std::size_t& pos, std::string_view edited,
                        std::size_t& at) {
  constexpr std::size_t kRoom = 8;
  if (bytes.size() - pos < kRoom || edited.size() - at < kRoom) return true;
  const PairUtf8& pairs = pair_utf8();
  const DoubleByteUtf8& table = double_byte_utf8();
  const auto* const first = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = first + bytes.size();
  const auto* const last = end - kRoom;
  const auto* p = first + pos;
  const char* q = edited.data() + at;
  const char* const q_last = edited.data() + edited.size() - kRoom;
  while (p <= last && q <= q_last) {
    // Most of a script, two bytes at a time: a double-byte character or
    // two of ASCII, as many steps as both surely have room for (a step takes
    // at most three bytes of the file), without a bound checked each.
    std::size_t room =
        std::min(static_cast<std::size_t>(last - p) / 2, static_cast<std::size_t>(q_last - q) / 3) +
        1;
    const auto* const stop = p + 2 * room;
    for (; p != stop; p += 2) {
      std::uint32_t got;
      std::memcpy(&got, q, sizeof got);
      std::uint32_t form = pair_form(pairs, p);
      if (((got & kFirstBytes[3]) | kThreeLong) == form) {
        q += 3;
      } else if (((got & kFirstBytes[2]) | kTwoLong) == form) {
        q += 2;  // two ASCII characters, or a character of two bytes of UTF-8
      } else {
        break;
      }
    }
    if (p == stop) continue;  // out of the room made sure of: the bounds again
    std::uint32_t form = pair_form(pairs, p);
    unsigned length = form_length(form);
    if (length != 0) return false;  // the file differs
    if (*p >= 0x80) {
      // A half-width character, or no character at all.
      Utf8Form half = cp932_utf8_form(bytes, static_cast<std::size_t>(p - first), table);
      if (half.length == 0 || !begins_with_form(q, half.utf8, half.utf8_length)) return false;
      p += half.length;
      q += half.utf8_length;
    } else if constexpr (std::endian::native == std::endian::little) {
      std::size_t run = ascii_run(p, q, end);
      if (run == 0) return false;
      p += run;
      q += run;
    } else {
      if (static_cast<unsigned char>(*q) != *p || !is_text_ascii(*p, p + 1 == end)) return false;
      ++p;
      ++q;
    }
  }
  pos = static_cast<std::size_t>(p - first);
  at = static_cast<std::size_t>(q - edited.data());
  return true;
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
  std::size_t pos = 0;
  std::size_t at = 0;  // in `edited`
  if (!compare_while_room(bytes, pos, edited, at)) return false;
  // The last few bytes, a character at a time.
  const DoubleByteUtf8& table = double_byte_utf8();
  while (pos < size) {
    auto b = static_cast<unsigned char>(bytes[pos]);
    if (b < 0x80) {
      if (at == edited.size() || edited[at] != bytes[pos] || !is_text_ascii(b, pos + 1 == size)) {
        return false;
      }
      ++pos;
      ++at;
      continue;
    }
    Utf8Form form = cp932_utf8_form(bytes, pos, table);
    if (form.length == 0 || !continues_with(edited, at, form)) return false;
    at += form.utf8_length;
    pos += form.length;
  }
  if (at != edited.size()) return false;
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

bool game_text_as_utf8(std::string_view bytes, std::string& out) {
  if (bytes.empty() || bytes.size() > kMaxTextSize) return false;
  // A picture or a sound shows itself in its first bytes, before any room
  // is made for a conversion.
  if (!may_begin_game_text(bytes.substr(0, 512))) return false;
  // Room for the worst case (every byte a half-width kana, three bytes each)
  // so that the loop writes without checking; trimmed at the end.
  out.resize(bytes.size() * 3);
  char* to = out.data();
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
        if (length == 0) return false;
        std::memcpy(to, code, 4);
        to += length;
      }
      if (from != first + pos) {
        pos = static_cast<std::size_t>(from - first);
        continue;
      }
      // A half-width character, or a lead byte at the very end.
      Utf8Form form = cp932_utf8_form(bytes, pos, table);
      if (form.length == 0) return false;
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
      return false;
    }
    *to++ = static_cast<char>(b);
    ++pos;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return beyond_ascii || (any_line_end && all_crlf);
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
