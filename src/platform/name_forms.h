// A file name in its two forms: as a list file writes it (Shift_JIS) and as
// the file system holds it (native).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bcd::platform {

// The Shift_JIS form of a native name; nothing when some character of it has
// none (no replacement character is ever put in its place).
std::optional<std::string> shift_jis_form(std::string_view native_name);

// The native name bcdunpack writes a member of this Shift_JIS name under.
std::string native_form(std::string_view shift_jis_name);

// Two names with the same key name the same file here (on Windows, letter
// case makes no difference).
std::string name_key(std::string_view native_name);

// Whether `bytes` are characters of code page 932 throughout: well formed
// (sjis::is_well_formed), and every double-byte code one the code page assigns.
bool is_shift_jis_text(std::string_view bytes);

// Whether this platform refuses the names Windows refuses (it is Windows):
// extraction here refuses them, where elsewhere it writes them.
bool refuses_windows_names();

// Appends name_key(native_form(shift_jis_name)) to `key`: for the plain
// ASCII names most members have, without the two strings between.
void append_name_key(std::string& key, std::string_view shift_jis_name);

}  // namespace bcd::platform
