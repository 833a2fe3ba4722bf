// What kind of text a member holds, for the warnings about edits that the
// game would misread. The game reads its scripts as Shift_JIS; most editors
// save UTF-8, some add a byte-order mark, some change the line ends.
#pragma once

#include <string_view>

namespace bcd {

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

}  // namespace bcd
