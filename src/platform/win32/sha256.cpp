#include "platform/sha256.h"

#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <cstdlib>

namespace bcd::platform {

struct Sha256::State {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  // Reusable, so that finish() starts the hash over without a new object.
  if (BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr,
                                  BCRYPT_HASH_REUSABLE_FLAG) != 0 ||
      BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0,
                       BCRYPT_HASH_REUSABLE_FLAG) != 0) {
    std::abort();  // the system lacks SHA-256: nothing could be checked
  }
}

Sha256::~Sha256() {
  if (!state_) return;
  if (state_->hash) BCryptDestroyHash(state_->hash);
  if (state_->algorithm) BCryptCloseAlgorithmProvider(state_->algorithm, 0);
}

Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&& other) noexcept {
  if (this != &other) {
    Sha256 old(std::move(*this));
    state_ = std::move(other.state_);
  }
  return *this;
}

void Sha256::update(std::span<const char> bytes) {
  // BCryptHashData takes a 32-bit length.
  constexpr std::size_t kStep = 1u << 30;
  for (std::size_t at = 0; at < bytes.size(); at += kStep) {
    std::size_t length = bytes.size() - at < kStep ? bytes.size() - at : kStep;
    auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + at));
    BCryptHashData(state_->hash, data, static_cast<ULONG>(length), 0);
  }
}

Digest Sha256::finish() {
  Digest digest{};
  BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  return digest;
}

}  // namespace bcd::platform
