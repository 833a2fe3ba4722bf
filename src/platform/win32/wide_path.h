// Paths for the W functions.
//
// A name is converted one component at a time and the components are joined
// with backslashes in UTF-16, so no byte of a name can swallow a separator or
// turn into one. Every component is checked on the very UTF-16 text that is
// then opened: a name that would reach a device (CON, NUL, COM1...) never
// gets to the system at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/text.h"

namespace bcd::platform::win32 {

// Whether Windows takes `name` for a device in every directory: CON, PRN,
// AUX, NUL, CONIN$, CONOUT$, COM1-9 and LPT1-9 (superscript digits too), in
// any letter case, with any extension and blanks before it.
bool is_device_name(std::wstring_view name);

// `name` as Windows stores it: without trailing spaces and dots.
std::wstring_view trimmed_as_stored(std::wstring_view name);

// One file name inside a directory (a member, an output directory), as it
// will be stored. None when it does not convert, or would be no plain file of
// that directory: empty, "." or "..", a separator, a stream colon, a wildcard
// or another character Windows refuses in names, a device.
std::optional<std::wstring> single_component(Piece name);

// `dir` (UTF-16) joined with `name`, which may hold separators of its own
// (backslash and slash; empty components are dropped, as Windows drops them).
// None when a component does not convert, holds a zero character or names a
// device.
std::optional<std::wstring> joined_path(std::wstring_view dir, Piece name);

// The absolute form of `path`, resolved against the current directory.
std::optional<std::wstring> full_path(const std::wstring& path);

// The form to hand to the W functions: `path` itself while it fits in
// MAX_PATH, else its absolute `\\?\` form, which has no such limit.
std::wstring system_path(const std::wstring& path);

}  // namespace bcd::platform::win32
