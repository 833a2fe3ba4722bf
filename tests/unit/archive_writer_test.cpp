// A file that no longer holds the size its listing showed is caught while it
// is copied, whichever way it is copied: grown or shrunk, small or large.
#include "pack/archive_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bcd {
namespace {

namespace fs = std::filesystem;

struct SizeCase {
  std::string name;
  std::size_t actual;   // bytes in the file
  std::int64_t listed;  // what the listing said
  CopyOutcome outcome;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.name;
}

class ListedSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ListedSize, MustStillHold) {
  fs::path dir = fs::temp_directory_path() / ("bcd-archive-writer-" + GetParam().name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string bytes(GetParam().actual, 'b');
  std::ofstream(dir / "member", std::ios::binary) << bytes;
  {
    std::optional<platform::InputFile> member =
        platform::InputFile::open(dir.string(), native("member"));
    std::optional<platform::OutputDirectory> out = platform::OutputDirectory::open(dir.string());
    ASSERT_TRUE(member && out);
    std::optional<platform::OutputFile> archive =
        platform::OutputFile::create_replacement(*out, native("archive"));
    ASSERT_TRUE(archive);
    ArchiveWriter writer(*archive);
    EXPECT_EQ(writer.append_file(*member, GetParam().listed), GetParam().outcome);
    ASSERT_TRUE(writer.flush());
    if (GetParam().outcome == CopyOutcome::ok) {
      ASSERT_TRUE(archive->commit());
      std::ifstream in(dir / "archive", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
  }
  fs::remove_all(dir);
}

constexpr std::size_t kLarge = 300 * 1024;  // past the size copied through the buffer

INSTANTIATE_TEST_SUITE_P(
    Table, ListedSize,
    ::testing::Values(SizeCase{"SmallAsListed", 100, 100, CopyOutcome::ok},
                      SizeCase{"SmallGrown", 101, 100, CopyOutcome::size_changed},
                      SizeCase{"SmallShrunk", 99, 100, CopyOutcome::size_changed},
                      SizeCase{"EmptyGrown", 1, 0, CopyOutcome::size_changed},
                      SizeCase{"LargeAsListed", kLarge, kLarge, CopyOutcome::ok},
                      SizeCase{"LargeGrown", kLarge + 1, kLarge, CopyOutcome::size_changed},
                      SizeCase{"LargeShrunk", kLarge - 1, kLarge, CopyOutcome::size_changed}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bcd
