#include "tool/taken_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace bcd::tool {
namespace {

// Every key meets every other: the table must tell them by their bytes.
std::uint64_t same_for_all(std::string_view) {
  return 42;
}
// Few values, so that keys meet often and probe runs cross the table's end.
std::uint64_t eight_bits(std::string_view key) {
  return path_hash(key) & 0xFF;
}

// Two member paths whose 32-bit std::hash is equal: the 32-bit build took the
// second for the first and did not write it.
TEST(TakenPaths, KeysWithEqualHashesAreTwoPaths) {
  for (TakenPaths::Hash hash : {same_for_all, eight_bits, path_hash}) {
    TakenPaths taken(hash);
    EXPECT_EQ(taken.take("DATA/S006634.TXT/", 0), std::nullopt);
    EXPECT_EQ(taken.take("DATA/S081636.TXT/", 1), std::nullopt);
    EXPECT_EQ(taken.take("DATA/S081636.TXT/", 2), std::optional<std::uint32_t>(1));
    EXPECT_EQ(taken.take("DATA/S006634.TXT/", 3), std::optional<std::uint32_t>(0));
    // A folder's key is the start of its files' keys: still another path.
    EXPECT_EQ(taken.take("DATA/", 4), std::nullopt);
    EXPECT_EQ(taken.take("DATA/S006634.TXT/X/", 5), std::nullopt);
  }
}

// Keys that share their low bits probe past each other; growing keeps them.
TEST(TakenPaths, GivesTheFirstTakerThroughEveryGrowth) {
  for (TakenPaths::Hash hash : {same_for_all, eight_bits, path_hash}) {
    TakenPaths taken(hash);
    const std::uint32_t count = hash == same_for_all ? 500 : 5000;
    for (std::uint32_t i = 0; i < count; ++i) {
      EXPECT_EQ(taken.take("data/" + std::to_string(i) + "/", i), std::nullopt);
    }
    EXPECT_EQ(taken.take("", count), std::nullopt);  // the empty key is a key too
    EXPECT_EQ(taken.take("", 99999), std::optional<std::uint32_t>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
      EXPECT_EQ(taken.take("data/" + std::to_string(i) + "/", count + i + 1),
                std::optional<std::uint32_t>(i));
    }
  }
}

// Random paths of one to three parts over a small alphabet, so that most
// come again and many are a folder of another, held to a plain map of the
// first taker of each.
TEST(TakenPaths, AgreesWithAPlainMapOnRandomPaths) {
  for (TakenPaths::Hash hash : {eight_bits, path_hash}) {
    std::mt19937 random(20261213);
    TakenPaths taken(hash);
    std::map<std::string, std::uint32_t> model;
    for (std::uint32_t i = 0; i < 20000; ++i) {
      std::string key;
      int parts = 1 + static_cast<int>(random() % 3);
      for (int p = 0; p < parts; ++p) {
        int length = 1 + static_cast<int>(random() % 2);
        for (int c = 0; c < length; ++c) key += "aA\x82"[random() % 3];
        key += '/';
      }
      auto [it, added] = model.try_emplace(key, i);
      std::optional<std::uint32_t> expected;
      if (!added) expected = it->second;
      ASSERT_EQ(taken.take(key, i), expected) << key << " at " << i;
    }
    EXPECT_GT(model.size(), 1500U);  // of the 1,884 there are: most come, most again
  }
}

// Paths mostly in order, as most lists give them, which the table takes
// without a look until one comes out of order: every so often an earlier
// path again, a new path below the greatest, or a folder of the last one.
TEST(TakenPaths, AgreesWithAPlainMapOnPathsMostlyInOrder) {
  for (TakenPaths::Hash hash : {eight_bits, path_hash}) {
    std::mt19937 random(20261214);
    TakenPaths taken(hash);
    std::map<std::string, std::uint32_t> model;
    std::vector<std::string> earlier;
    auto check = [&](const std::string& key, std::uint32_t i) {
      auto [it, added] = model.try_emplace(key, i);
      std::optional<std::uint32_t> expected;
      if (!added) expected = it->second;
      ASSERT_EQ(taken.take(key, i), expected) << key << " at " << i;
    };
    for (std::uint32_t i = 0; i < 20000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "data/%03u/%05u/", i / 100, i);
      std::string key = name;
      switch (random() % 16) {
        case 0:
          if (!earlier.empty()) key = earlier[random() % earlier.size()];
          break;
        case 1:
          key = "data/" + std::to_string(random() % 300) + "/";
          break;
        case 2:
          key = key.substr(0, 9);  // "data/NNN/", the folder of this path
          break;
        default:
          break;
      }
      check(key, i);
      earlier.push_back(key);
    }
  }
}

// Keys stored over several blocks of the key store, one longer than a block
// (a folder and a name of 64 KiB each): each is compared later by its stored
// bytes, which must not have moved or been overwritten.
TEST(TakenPaths, KeepsKeysWholeAcrossStoreBlocks) {
  std::vector<std::string> keys;
  for (std::uint32_t i = 0; i < 3000; ++i) {
    keys.push_back("folder-" + std::to_string(i) + "/" + std::string(i % 97, 'x') + "/");
  }
  keys.insert(keys.begin() + 1500, std::string(2 * 64 * 1024 + 2, 'L'));
  for (TakenPaths::Hash hash : {eight_bits, path_hash}) {
    TakenPaths taken(hash);
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
      ASSERT_EQ(taken.take(keys[i], i), std::nullopt) << i;
    }
    for (std::uint32_t i = 0; i < keys.size(); ++i) {
      ASSERT_EQ(taken.take(keys[i], 99999), std::optional<std::uint32_t>(i)) << i;
      // One byte less is another path.
      std::string shorter = keys[i].substr(0, keys[i].size() - 1);
      EXPECT_NE(taken.take(shorter, 99999), std::optional<std::uint32_t>(i)) << i;
    }
  }
}

}  // namespace
}  // namespace bcd::tool
