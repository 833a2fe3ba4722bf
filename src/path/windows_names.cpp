#include "path/windows_names.h"

#include "common/sjis.h"
#include "platform/name_forms.h"

namespace bcd {

bool is_refused_in_windows_names(char32_t c) {
  return c < 0x20 || std::u32string_view(U"<>:\"/\\|?*").find(c) != std::u32string_view::npos;
}

bool windows_refuses_part(std::string_view part) {
  // A trail byte may be 0x7C '|': only a character of its own counts.
  for (std::size_t pos = 0; pos < part.size();) {
    std::size_t len = sjis::char_length(part, pos);
    if (len == 1 && is_refused_in_windows_names(static_cast<unsigned char>(part[pos]))) return true;
    pos += len;
  }
  return !platform::is_shift_jis_text(part);
}

}  // namespace bcd
