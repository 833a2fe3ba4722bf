// How a message reads on a Windows console, whatever its code page: wide
// characters for WriteConsoleW.
//
// Shift_JIS pieces (the message texts, names from list files) are converted
// from code page 932; native pieces (command line, file system) are UTF-8 of
// the system's own UTF-16 names. What does not convert, and any control
// character, is shown escaped as \xNN; a lone surrogate in a name as \uXXXX.
// A line feed becomes CR LF, as a console expects, unless asked otherwise.
//
// Redirected, the output stays Shift_JIS: a native name is written as its
// exact Shift_JIS bytes, and a character that has none as a stand-in, \uXXXX
// (\UXXXXXXXX past U+FFFF) with its code in hexadecimal.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "common/text.h"

namespace bcd::platform::win32 {

enum class LineEnds { crlf, lf };

// `lf` keeps line feeds as they are: the text then goes out as UTF-8.
std::wstring console_text(std::span<const Piece> message, LineEnds ends = LineEnds::crlf);

// The bytes a piece is written as when output is redirected.
std::string redirected_text(const Piece& piece);

// Shows `text` (from console_text) on the console `out` at once, then
// empties it.
void show_on_console(HANDLE out, std::wstring& text);

}  // namespace bcd::platform::win32
