// The apply's one read through an archive must give every member the digest
// a read of the member alone gives, wherever it stands against the read's
// 1 MiB blocks, and the digest of the bytes between them besides.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "game/game_contents.h"

namespace bcd {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kMiB = 1 << 20;

TEST(ArchiveDigests, EachMemberAsAloneAndTheBytesBetweenInOneRead) {
  std::string pattern = (fs::temp_directory_path() / "bcd-archive-digests-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path root = pattern;
  std::mt19937 random(11);
  std::string bytes(static_cast<std::size_t>(2 * kMiB + 300), '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  std::ofstream(root / "a.bcd", std::ios::binary) << bytes;
  const std::int64_t end = static_cast<std::int64_t>(bytes.size());
  // In no order, as a list may hold them.
  const std::vector<game::MemberEntry> members = {
      {"across the first block's end", kMiB - 10, 20},
      {"first", 0, 100},
      {"inside the first", 50, 10},  // begins inside another, in the same block
      {"same bytes as first", 0, 100},
      {"begun a block behind", 30, 2 * kMiB},  // still open when others begin
      {"empty between", 700, 0},
      {"last bytes", end - 5, 5},
      {"empty at the end", end, 0},
      {"empty past the end", end + 10, 0},
      {"past the end", end - 5, 6},
      {"wholly past the end", end + 1, 1},
      {"whole", 0, end},
  };
  std::optional<platform::InputFile> archive =
      platform::InputFile::open(root.string(), native("a.bcd"));
  ASSERT_TRUE(archive);
  game::ArchiveDigests read = game::archive_digests(*archive, members);
  std::vector<std::optional<platform::Digest>> alone = game::member_digests(*archive, members);
  ASSERT_EQ(read.members.size(), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(members[i].name);
    EXPECT_EQ(read.members[i], alone[i]);
    const game::MemberEntry& member = members[i];
    // Nothing to read is nothing missing, wherever it lies.
    if (member.size == 0 || member.offset + member.size <= end) {
      EXPECT_EQ(read.members[i], platform::sha256_of(std::string_view(bytes).substr(
                                     static_cast<std::size_t>(std::min(member.offset, end)),
                                     static_cast<std::size_t>(member.size))));
    } else {
      EXPECT_FALSE(read.members[i]);
    }
  }
  EXPECT_EQ(read.size, end);
  // The bytes no member covers, joined in order: none here, as one member
  // is the whole file; a run across a block's end without it and the one
  // begun a block behind.
  auto gaps = [&](const std::vector<game::MemberEntry>& some) {
    std::vector<bool> covered(bytes.size());
    for (const game::MemberEntry& member : some) {
      for (std::int64_t i = member.offset; i < std::min(member.offset + member.size, end); ++i) {
        covered[static_cast<std::size_t>(i)] = true;
      }
    }
    std::string left;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (!covered[i]) left += bytes[i];
    }
    return platform::sha256_of(left);
  };
  EXPECT_EQ(read.gaps, platform::sha256_of(""));
  std::vector<game::MemberEntry> fewer;
  for (const game::MemberEntry& member : members) {
    if (member.name != "whole" && member.name != "begun a block behind") fewer.push_back(member);
  }
  EXPECT_EQ(game::archive_digests(*archive, fewer).gaps, gaps(fewer));
  EXPECT_NE(gaps(fewer), platform::sha256_of(""));
  fs::remove_all(root);
}

}  // namespace
}  // namespace bcd
