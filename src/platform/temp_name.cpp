/*
 * Builds hidden names from a prefix and twelve hex digits drawn from one generator shared by the
 * process.
 */
#include "platform/temp_name.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace bcd::platform {
namespace {

std::uint64_t seed() {
  std::random_device device;
  std::uint64_t clock = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ clock;
}

std::string next_name(std::string_view prefix) {
  // Seeded once, on the first call, from the device and the clock.
  static std::mt19937_64 generator(seed());
  constexpr char kDigits[] = "0123456789abcdef";
  std::string name(prefix);
  std::uint64_t bits = generator();
  // Twelve digits take 48 of the 64 bits, low nibble first.
  for (int i = 0; i < 12; ++i, bits >>= 4) name += kDigits[bits & 0xF];
  return name;
}

}  // namespace

std::string next_temp_name() {
  return next_name(kTempPrefix);
}

std::string next_aside_name() {
  return next_name(kAsidePrefix);
}

}  // namespace bcd::platform
