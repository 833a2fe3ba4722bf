// Conversions between the byte strings the tool carries and the UTF-16 that
// the Windows file system and console speak.
//
// Names from a list file are Shift_JIS (code page 932) and convert strictly:
// bytes that are no Shift_JIS character make the conversion fail instead of
// turning into a look-alike, and a character with no Shift_JIS form is never
// replaced by a "best fit" (U+00A5 is not 0x5C, a separator).
//
// Names the system gave (the command line, names found on disk, the program
// path) are carried as UTF-8, which holds every UTF-16 string exactly; a lone
// surrogate, which Windows allows in a name, keeps its three-byte form
// (WTF-8), so every name converts back to the very name the system gave.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"

namespace bcd::platform::win32 {

// Shift_JIS bytes as UTF-16. None when a byte sequence is no character of
// code page 932: a lead byte at the end, a lead byte before a byte that
// cannot follow it, 0x80, 0xA0, 0xFD-0xFF, or a double-byte code left
// unassigned.
std::optional<std::wstring> wide_from_shift_jis(std::string_view bytes);

// UTF-16 as Shift_JIS bytes. None when any character has no exact Shift_JIS
// form (no best fit, no default character).
std::optional<std::string> shift_jis_from_wide(std::wstring_view text);

// UTF-16 as UTF-8, lone surrogates included (WTF-8). Never fails.
std::string utf8_from_wide(std::wstring_view text);

// UTF-8 (WTF-8) as UTF-16. None for bytes that are no such encoding: a stray
// continuation byte, a cut-off sequence, an overlong form, a value past
// U+10FFFF.
std::optional<std::wstring> wide_from_utf8(std::string_view bytes);

// A piece by its tag: Shift_JIS from a list file, UTF-8 from the system.
std::optional<std::wstring> wide_from_piece(Piece piece);

}  // namespace bcd::platform::win32
