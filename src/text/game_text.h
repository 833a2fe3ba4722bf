// The game's scripts as UTF-8 for editors, and back, exact. The game reads
// its texts as code page 932 with CR LF line ends; editors and translation
// tools work in UTF-8. A text that comes back unchanged gives back the very
// bytes it came from, and so does every unchanged line of an edited one:
// several codes of the code page show as one character, and a line only
// looked at must never move from one to the other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bcd::text {

// Members larger than this are never taken for text: a script is far
// smaller, and converting one means holding it whole.
inline constexpr std::size_t kMaxTextSize = 4 * 1024 * 1024;

// Whether `bytes` are the game's text: every byte a character of code page
// 932, no NUL and no control byte but TAB, CR and LF (and one 0x1A at the
// very end, an old end-of-file mark), and either a byte outside ASCII or
// every line ended by CR LF. Empty and oversized members are not text.
bool is_game_text(std::string_view bytes);

// is_game_text over bytes fed in pieces of any size, with no cap on their
// sum: for a member too large to be held whole, so that it is told a text
// by the same rule as a small one (and --text can say it cannot convert it).
class GameTextScan {
 public:
  void feed(std::string_view piece);
  // Whether everything fed so far, taken as a whole, is the game's text.
  bool text() const;
  // Nothing fed after this can make it text.
  bool refused() const { return refused_; }

 private:
  int lead_ = -1;  // a lead byte whose trail byte is still to come
  bool empty_ = true;
  bool refused_ = false;
  bool beyond_ascii_ = false;
  bool end_of_file_mark_ = false;  // text only as the very last byte
  bool any_line_end_ = false;
  bool all_crlf_ = true;
  bool after_cr_ = false;
};

// False when `head`, the first bytes of a member, already show that it is
// not the game's text (a control byte that no text holds), so that a
// picture or a sound need not be read whole to tell.
bool may_begin_game_text(std::string_view head);

// Whether `bytes` are the game's text and `edited` is exactly its UTF-8
// form: one pass, nothing built, for the file of a text left as it was.
bool is_game_text_as_utf8(std::string_view bytes, std::string_view edited);

// The game's text as UTF-8, line ends as they are. Only for bytes that
// is_game_text accepts.
std::string game_text_to_utf8(std::string_view bytes);

// When `bytes` are the game's text (as is_game_text tells), their UTF-8
// form in `out` and true; else false, `out` unspecified. Telling and
// converting in one pass: a member is looked at once on its way out.
bool game_text_as_utf8(std::string_view bytes, std::string& out);

// A character of an edited text that code page 932 has no code for.
// A text that holds more than this many is told by the first ones and a
// count: a file pasted full of emoji must not make a message per character.
inline constexpr std::size_t kUnencodableListed = 20;
struct Unencodable {
  std::size_t line;    // from 1
  std::size_t column;  // from 1, in characters
  char32_t c;
};

struct TextBack {
  bool converted = false;  // false: `edited` is no valid UTF-8, left as it is
  bool unchanged = false;  // the original's bytes, exactly
  bool dropped_byte_order_mark = false;
  bool restored_crlf = false;            // LF line ends went back to CR LF
  std::string bytes;                     // when converted and nothing is unencodable
  std::vector<Unencodable> unencodable;  // the first kUnencodableListed
  std::size_t unencodable_count = 0;     // all of them
};

// `edited` (UTF-8, as an editor saved the conversion of `original`) back in
// the game's code page: the original's bytes when it is unchanged; else every
// line equal to the conversion of one of the original's keeps that line's
// bytes, every other line takes the usual code of each character; a leading
// byte-order mark goes. Whatever ends the editor wrote, a line equal to one
// of the original's takes that line's end (a lone CR of a script with mixed
// line ends too), any other line the end most of the original's lines have;
// a last line the editor left without an end stays so.
TextBack utf8_to_game_text(std::string_view original, std::string_view edited);

}  // namespace bcd::text
