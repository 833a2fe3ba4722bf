#include "platform/sha256.h"

#include <gcrypt.h>

#include <cstdlib>
#include <cstring>

namespace bcd::platform {
namespace {

// libgcrypt wants its version check before any other call; once is enough.
void initialise_library() {
  static const bool ready = [] {
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    return true;
  }();
  (void)ready;
}

}  // namespace

struct Sha256::State {
  gcry_md_hd_t handle = nullptr;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
  initialise_library();
  // Only fails when the algorithm is missing: without a hash nothing can be
  // checked, so there is no sensible way on.
  if (gcry_md_open(&state_->handle, GCRY_MD_SHA256, 0) != 0) std::abort();
}

Sha256::~Sha256() {
  if (state_ && state_->handle) gcry_md_close(state_->handle);
}

Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&& other) noexcept {
  if (this != &other) {
    if (state_ && state_->handle) gcry_md_close(state_->handle);
    state_ = std::move(other.state_);
  }
  return *this;
}

void Sha256::update(std::span<const char> bytes) {
  gcry_md_write(state_->handle, bytes.data(), bytes.size());
}

Digest Sha256::finish() {
  Digest digest;
  std::memcpy(digest.data(), gcry_md_read(state_->handle, GCRY_MD_SHA256), digest.size());
  gcry_md_reset(state_->handle);
  return digest;
}

}  // namespace bcd::platform
