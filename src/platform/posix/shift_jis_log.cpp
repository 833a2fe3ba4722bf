/*
 * Converts native UTF-8 text to code page 932 character by character, escaping what fails to
 * decode or has no code there.
 */
#include "platform/posix/shift_jis_log.h"

#include <optional>

#include "platform/shown_escaped.h"
#include "text/cp932.h"

namespace bcd::platform::posix {

void append_as_shift_jis(std::string& out, std::string_view native) {
  for (std::size_t pos = 0; pos < native.size();) {
    std::optional<text::Decoded> d = text::utf8_decode(native, pos);
    // An undecodable byte is escaped on its own, so the loop always moves on.
    std::size_t length = d ? d->length : 1;
    if (!d || !text::cp932_encode(d->c, out)) append_escaped(out, native.substr(pos, length));
    pos += length;
  }
}

}  // namespace bcd::platform::posix
