// -t/--text: a script that `bcdtool extract --text` wrote as UTF-8, edited
// or not, goes back into the archive in the code page the game reads. Only
// a member whose original bytes are the game's text is taken so, and only a
// file that is valid UTF-8; everything else is packed as it is, with the
// warnings of a pack without the option.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/print.h"
#include "platform/file.h"
#include "platform/forward_reader.h"
#include "text/game_text.h"

namespace bcd {

// No larger file is the UTF-8 form of a text: each byte of the largest text
// takes at most three bytes in UTF-8, and a byte-order mark three more.
inline constexpr std::int64_t kMaxEditedTextSize =
    3 * static_cast<std::int64_t>(text::kMaxTextSize) + 3;

// The original bytes of a member: `size` bytes at `offset` of the archive.
struct OriginalBytes {
  platform::InputFile& archive;
  std::int64_t offset;
  std::int64_t size;
};

enum class TextFate {
  as_is,      // no text, no UTF-8, or the original bytes already: packed as it is
  kept,       // the UTF-8 form of the original: the original bytes are packed
  converted,  // an edited text: packed as the Shift_JIS it converts to
  refused,    // an edited text with characters Shift_JIS cannot hold
  too_large,  // UTF-8 for a text too large to convert: refused, not packed as UTF-8
};

struct ReturnedText {
  TextFate fate = TextFate::as_is;
  std::int64_t size = 0;  // converted: its size in Shift_JIS
  bool dropped_byte_order_mark = false;
  bool restored_crlf = false;
  std::vector<text::Unencodable> unencodable;  // refused: the first ones
  std::size_t unencodable_count = 0;
};

// The original's bytes when they may be the game's text; nothing for a
// member that is not read whole because its size or its first bytes already
// say it is none.
// The bytes are valid until the next read from `archive`.
std::optional<std::string_view> possible_text(platform::ForwardReader& archive, std::int64_t offset,
                                              std::int64_t size);

// What --text makes of `file`, `file_size` bytes, the folder's file of a
// member whose original is `before` (as possible_text read it). A file too
// large to be the UTF-8 form of a text is not read. `buffer` holds the file
// meanwhile: kept from one call to the next, its room is made once.
ReturnedText examine_text(std::string_view before, platform::InputFile& file,
                          std::int64_t file_size, std::string& buffer);

// What --text makes of `file`, `file_size` bytes, when it or the member's
// original is too large to be held for a conversion (the original above
// text::kMaxTextSize, the file above kMaxEditedTextSize): too_large when the
// original is the game's text (the same rule, read in pieces) and the file
// is UTF-8 beyond ASCII, as it is otherwise (the Shift_JIS text that
// `extract --text` wrote for such a member, or no text at all).
ReturnedText examine_large_text(const OriginalBytes& original, platform::InputFile& file,
                                std::int64_t file_size);

// The bytes that `file`, examined as converted, goes back as: read and
// converted again as the archive is written, so that a pack holds no more
// than one text at a time. Nothing when it no longer converts (it was
// changed since, or cannot be read).
std::optional<std::string> text_to_write(const OriginalBytes& original, platform::InputFile& file);

// The lines that tell what --text did with the file at `path`: one per
// change of form, or one per character Shift_JIS cannot hold, or the one
// that says it is too large. False when the file is refused.
bool report_returned_text(const MessageArg& path, const ReturnedText& text);

}  // namespace bcd
