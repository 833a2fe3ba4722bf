#include "tool/taken_paths.h"

#include <gtest/gtest.h>

namespace bcd::tool {
namespace {

// Keys that share their low bits probe past each other; growing keeps them.
TEST(TakenPaths, GivesTheFirstTakerThroughEveryGrowth) {
  TakenPaths taken;
  constexpr std::uint32_t kCount = 5000;
  for (std::uint32_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(taken.take(std::uint64_t{i} << 32, i), std::nullopt);
  }
  EXPECT_EQ(taken.take(0, 99999), std::optional<std::uint32_t>(0));  // key 0 is a key too
  for (std::uint32_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(taken.take(std::uint64_t{i} << 32, kCount + i), std::optional<std::uint32_t>(i));
  }
}

}  // namespace
}  // namespace bcd::tool
