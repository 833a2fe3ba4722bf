// SHA-256 from a maintained implementation: libgcrypt on POSIX, the system's
// own hash provider (BCrypt) on Windows, so the Windows programs need no DLL
// of their own. Patches and hash listings name content by it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace bcd::platform {

using Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(Sha256&&) noexcept;
  Sha256& operator=(Sha256&&) noexcept;
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::span<const char> bytes);
  // The digest of everything given since the start; the hash then starts over.
  Digest finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The digest of `bytes` in one call.
Digest sha256_of(std::string_view bytes);

// 64 lowercase hexadecimal digits.
std::string hex_digest(const Digest& digest);

}  // namespace bcd::platform
