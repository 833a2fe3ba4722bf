// The original archive as --text looks at it: mapped a window at a time,
// the view starting where the platform lets it, so every look must still
// give the very bytes at its offset, and nothing past the archive's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pack/text_return.h"

namespace bcd {
namespace {

namespace fs = std::filesystem;

TEST(ArchiveBlocks, GiveTheBytesAtEachOffsetInAnyOrder) {
  fs::path dir = fs::temp_directory_path() / "bcd-archive-blocks";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string bytes;
  for (std::size_t i = 0; i < 200 * 1024; ++i) bytes += static_cast<char>(i * 7 + i / 251);
  std::ofstream(dir / "archive", std::ios::binary) << bytes;
  {
    std::optional<platform::InputFile> archive =
        platform::InputFile::open(dir.string(), native("archive"));
    ASSERT_TRUE(archive);
    auto size = static_cast<std::int64_t>(bytes.size());
    ArchiveBlocks blocks(*archive, size);
    struct Look {
      std::int64_t offset;
      std::int64_t size;
    };
    // Unaligned starts, a look before the last one's window, the last byte.
    for (Look look : {Look{4097, 100}, Look{1, 4096}, Look{0, 1}, Look{65535, 70000},
                      Look{size - 1, 1}, Look{4095, 2}, Look{size - 9000, 9000}, Look{7, 0}}) {
      std::optional<std::string_view> got = blocks.read(look.offset, look.size);
      ASSERT_TRUE(got) << look.offset;
      EXPECT_EQ(*got, std::string_view(bytes).substr(static_cast<std::size_t>(look.offset),
                                                     static_cast<std::size_t>(look.size)))
          << look.offset;
    }
    EXPECT_FALSE(blocks.read(size - 1, 2));
    EXPECT_FALSE(blocks.read(size + 1, 0));
    EXPECT_FALSE(blocks.read(-1, 1));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bcd
