/*
 * One-call hashing and lowercase hex text on top of Sha256.
 */
#include "platform/sha256.h"

namespace bcd::platform {

Digest sha256_of(std::string_view bytes) {
  Sha256 hash;
  hash.update(bytes);
  return hash.finish();
}

std::string hex_digest(const Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(digest.size() * 2);
  for (std::uint8_t byte : digest) {
    // High nibble first: byte 0x3a gives "3a".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace bcd::platform
