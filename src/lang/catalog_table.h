// The message catalogs as the build compiles them from po/*.po
// (scripts/compile-catalog.py writes the definitions): one row per key, its
// text in every language the catalogs hold.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace bcd::lang {

// The languages by code ("en", "ja", ...), English first.
std::span<const std::string_view> catalog_languages();

std::size_t catalog_size();
// A row's key: a constant's name in messages.h, or one of bcdtool's own.
std::string_view catalog_key(std::size_t entry);
// The message's Shift_JIS bytes (messages.h), empty for bcdtool's own texts.
std::string_view catalog_message(std::size_t entry);
// The row's UTF-8 text in a language; English where that catalog has none.
std::string_view catalog_text(std::size_t entry, std::size_t language);

}  // namespace bcd::lang
