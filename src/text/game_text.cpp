#include "text/game_text.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "text/cp932.h"

namespace bcd::text {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool is_allowed_control(char32_t c) {
  return c == '\t' || c == '\r' || c == '\n';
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

// The line end to write for an edited line: CR LF wherever the original
// ended its lines so, else what the editor wrote.
std::string_view line_end_for(std::string_view edited_end, bool original_crlf, TextBack& back) {
  if (original_crlf && edited_end == "\n") {
    back.restored_crlf = true;
    return "\r\n";
  }
  return edited_end;
}

}  // namespace

bool is_game_text(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > kMaxTextSize) return false;
  bool beyond_ascii = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::optional<Decoded> d = cp932_decode(bytes, pos);
    if (!d) return false;
    if (d->c < 0x20 && !is_allowed_control(d->c) && !(d->c == 0x1A && pos + 1 == bytes.size())) {
      return false;
    }
    if (d->c == 0x7F) return false;
    beyond_ascii = beyond_ascii || d->c >= 0x80;
    pos += d->length;
  }
  return beyond_ascii || all_lines_end_in_crlf(bytes);
}

bool is_game_text_as_utf8(std::string_view bytes, std::string_view edited) {
  if (bytes.empty() || bytes.size() > kMaxTextSize) return false;
  bool beyond_ascii = false;
  const DoubleByteUtf8& table = double_byte_utf8();
  std::size_t at = 0;  // in `edited`
  for (std::size_t pos = 0; pos < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[pos]);
    if (b < 0x80) {  // most of a script: compared as it is
      bool allowed = b >= 0x20 || is_allowed_control(b) || (b == 0x1A && pos + 1 == bytes.size());
      if (!allowed || b == 0x7F || at >= edited.size() || edited[at] != bytes[pos]) return false;
      ++at;
      ++pos;
      continue;
    }
    Utf8Form form = cp932_utf8_form(bytes, pos, table);
    if (form.length == 0 || edited.size() - at < form.utf8_length) return false;
    for (std::size_t k = 0; k < form.utf8_length; ++k) {
      if (edited[at + k] != form.utf8[k]) return false;
    }
    at += form.utf8_length;
    pos += form.length;
    beyond_ascii = true;
  }
  return at == edited.size() && (beyond_ascii || all_lines_end_in_crlf(bytes));
}

bool may_begin_game_text(std::string_view head) {
  // No trail byte is below 0x40: every byte below 0x20 is a character of
  // its own. The end-of-file mark may be the member's last byte.
  return std::none_of(head.begin(), head.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return (b < 0x20 && !is_allowed_control(b) && b != 0x1A) || b == 0x7F;
  });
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
  for (std::size_t pos = 0; pos < size;) {
    auto b = static_cast<unsigned char>(bytes[pos]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) {
        if (b == '\n') {
          any_line_end = true;
          all_crlf = all_crlf && pos > 0 && bytes[pos - 1] == '\r';
        } else if (b == '\r') {
          all_crlf = all_crlf && pos + 1 < size && bytes[pos + 1] == '\n';
        } else if (b != '\t' && !(b == 0x1A && pos + 1 == size)) {
          return false;
        }
      }
      *to++ = static_cast<char>(b);
      ++pos;
      continue;
    }
    Utf8Form form = cp932_utf8_form(bytes, pos, table);
    if (form.length == 0) return false;
    for (std::size_t k = 0; k < form.utf8_length; ++k) *to++ = form.utf8[k];
    pos += form.length;
    beyond_ascii = true;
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
  std::vector<std::string_view> original_lines;
  std::unordered_map<std::string, std::vector<std::size_t>> lines_by_text;
  for (std::size_t pos = 0; pos < original.size();) {
    Line line = next_line(original, pos);
    lines_by_text[cp932_line_to_utf8(line.content)].push_back(original_lines.size());
    original_lines.push_back(line.content);
  }
  bool original_crlf = all_lines_end_in_crlf(original);
  std::size_t cursor = 0;
  std::size_t number = 0;
  for (std::size_t pos = 0; pos < edited.size();) {
    Line line = next_line(edited, pos);
    ++number;
    auto kept = lines_by_text.find(std::string(line.content));
    if (kept != lines_by_text.end()) {
      const std::vector<std::size_t>& at = kept->second;
      auto next = std::lower_bound(at.begin(), at.end(), cursor);
      std::size_t index = next != at.end() ? *next : at.front();
      back.bytes += original_lines[index];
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
    back.bytes += line_end_for(line.end, original_crlf, back);
  }
  if (back.unencodable_count > 0) back.bytes.clear();
  back.unchanged = back.unencodable_count == 0 && back.bytes == original;
  return back;
}

}  // namespace bcd::text
