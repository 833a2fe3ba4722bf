// The manifest of a patch: what create writes reads back the same, and a
// manifest whose names lead out of the game or whose numbers do not hold
// together is refused whole, before an apply could act on any of it (a
// hostile patch can carry a correct hash over a hostile manifest).
#include "patch/patch_manifest.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace bcd::patch {
namespace {

platform::Digest digest_of(int seed) {
  platform::Digest digest{};
  for (std::size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<std::uint8_t>(seed + i);
  return digest;
}

// A list whose archive is rebuilt from one copied run and one blob.
Manifest sample() {
  Manifest manifest;
  manifest.blobs = {{16, 10, 4, digest_of(1)}, {26, 12, 40, digest_of(2)}};
  ArchiveChange archive;
  archive.name = "data\\data.bcd";
  archive.old_size = 10;
  archive.new_size = 10;
  archive.pieces = {{true, 0, 4, digest_of(1)}, {false, 4, 6, digest_of(3)}};
  manifest.archives = {archive};
  ListChange list;
  list.name = "data.bcl";
  list.archive_name = "data\\data.bcd";
  list.archive = 0;
  list.old_size = 38;
  list.old_sha256 = digest_of(4);
  list.new_size = 40;
  list.new_sha256 = digest_of(2);
  list.blob = 1;
  list.members = {{"a.txt", 0, 4, digest_of(5)}, {"scr\\b.txt", 4, 6, digest_of(3)}};
  list.changes = {{ChangeKind::changed, "a.txt", 4, 4}, {ChangeKind::added, "\x82\xA0.txt", 0, 3}};
  manifest.lists = {list};
  return manifest;
}

constexpr std::int64_t kDataEnd = 38;

TEST(PatchManifest, ReadsBackWhatItWrote) {
  Manifest written = sample();
  std::optional<Manifest> read = decode_manifest(encode_manifest(written), kDataEnd);
  ASSERT_TRUE(read);
  EXPECT_EQ(encode_manifest(*read), encode_manifest(written));
  EXPECT_EQ(read->lists[0].changes[1].name, "\x82\xA0.txt");  // Shift_JIS bytes kept
  EXPECT_EQ(read->archives[0].pieces[1].source, 4);
  EXPECT_FALSE(read->archives[0].pieces[1].from_patch);
}

// The forms written with null: a list added with its new archive, and a
// list whose archive keeps its bytes.
TEST(PatchManifest, ReadsBackAnAddedListAndOneWhoseArchiveStays) {
  Manifest written = sample();
  written.blobs.push_back({38, 0, 3, digest_of(6)});
  ArchiveChange made;
  made.name = "new.bcd";
  made.added = true;
  made.new_size = 3;
  made.pieces = {{true, 2, 3, digest_of(6)}};
  written.archives.push_back(made);
  ListChange added = written.lists[0];
  added.name = "new.bcl";
  added.archive_name = "new.bcd";
  added.archive = 1;
  added.added = true;
  added.members.clear();
  ListChange kept = written.lists[0];
  kept.name = "other.bcl";
  kept.archive = std::nullopt;
  written.lists.push_back(added);
  written.lists.push_back(kept);
  std::string text = encode_manifest(written);
  std::optional<Manifest> read = decode_manifest(text, kDataEnd);
  ASSERT_TRUE(read) << text;
  EXPECT_EQ(encode_manifest(*read), text);
  EXPECT_TRUE(read->lists[1].added);
  EXPECT_TRUE(read->archives[1].added);
  EXPECT_FALSE(read->lists[2].archive);
  EXPECT_NE(text.find(R"("old_size":null,"old_sha256":null,"new_size":40)"), std::string::npos);
}

// Two archives whose Shift_JIS names differ in the trail byte of a
// character (0x41 and 0x61 there are no letters) are two files.
TEST(PatchManifest, KeepsNamesThatDifferInATrailByte) {
  Manifest manifest = sample();
  manifest.archives.push_back(manifest.archives[0]);
  manifest.archives[0].name = "\x83\x41.bcd";
  manifest.archives[1].name = "\x83\x61.bcd";
  manifest.lists[0].archive_name = manifest.archives[0].name;
  EXPECT_TRUE(decode_manifest(encode_manifest(manifest), kDataEnd));
}

// Text with `from` replaced by `to`, once.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The reader checks what ties objects together only once all are read, so
// a manifest whose keys come in another order, or with keys of a later
// version it passes over, reads the same.
TEST(PatchManifest, ReadsKeysInAnyOrderAndPassesOverOthers) {
  const std::string text = encode_manifest(sample());
  std::size_t archives = text.find(",\"archives\":");
  ASSERT_NE(archives, std::string::npos);
  // The blobs last: the pieces and the list name them before they are read.
  std::string blobs_last = "{" + text.substr(archives + 1, text.size() - archives - 2) + "," +
                           text.substr(1, archives - 1) + "}";
  std::string more_keys =
      replaced(replaced(text, "{\"blobs\":", R"({"note":[[1],{"size":-1,"blobs":"x"}],"blobs":)"),
               "\"members\":[{", R"("members":[{"note":{"offset":1.5,"name":[]},)");
  for (const std::string& other : {blobs_last, more_keys}) {
    SCOPED_TRACE(other);
    std::optional<Manifest> read = decode_manifest(other, kDataEnd);
    ASSERT_TRUE(read);
    EXPECT_EQ(encode_manifest(*read), text);
  }
}

TEST(PatchManifest, RefusesWhatDoesNotHoldTogether) {
  struct Case {
    const char* name;
    std::function<void(Manifest&)> spoil;
  };
  const std::vector<Case> cases = {
      {"list name climbs out", [](Manifest& m) { m.lists[0].name = ".."; }},
      {"list name has a folder", [](Manifest& m) { m.lists[0].name = "sub/data.bcl"; }},
      {"list name has a backslash", [](Manifest& m) { m.lists[0].name = "..\\data.bcl"; }},
      {"list name has a drive", [](Manifest& m) { m.lists[0].name = "C:data.bcl"; }},
      {"list name is a device", [](Manifest& m) { m.lists[0].name = "con.bcl"; }},
      {"list name climbs as Windows reads it", [](Manifest& m) { m.lists[0].name = ". ."; }},
      {"list name empty", [](Manifest& m) { m.lists[0].name.clear(); }},
      {"list rebuilds another archive than it names",
       [](Manifest& m) { m.lists[0].archive_name = "other.bcd"; }},
      {"list names no archive there", [](Manifest& m) { m.lists[0].archive = 3; }},
      {"list's blob missing", [](Manifest& m) { m.lists[0].blob = 7; }},
      {"list's blob of another size", [](Manifest& m) { m.lists[0].new_size = 41; }},
      {"blob past the data", [](Manifest& m) { m.blobs[1].stored = 13; }},
      {"piece past the old archive", [](Manifest& m) { m.archives[0].pieces[1].source = 5; }},
      {"pieces short of the new size", [](Manifest& m) { m.archives[0].new_size = 11; }},
      {"pieces past the new size", [](Manifest& m) { m.archives[0].new_size = 9; }},
      {"piece from a blob not there", [](Manifest& m) { m.archives[0].pieces[0].source = 2; }},
      {"no list", [](Manifest& m) { m.lists.clear(); }},
      {"one list twice", [](Manifest& m) { m.lists.push_back(m.lists[0]); }},
      {"one list twice in other case",
       [](Manifest& m) {
         m.lists.push_back(m.lists[0]);
         m.lists[1].name = "DATA.bcl";
       }},
      {"one archive twice in other case",
       [](Manifest& m) {
         m.archives.push_back(m.archives[0]);
         m.archives[1].name = "DATA\\Data.BCD";
       }},
      {"sizes that add past any file",
       [](Manifest& m) {
         constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max() / 2 + 1;
         m.archives[0].old_size = kHuge;
         m.archives[0].new_size = kHuge;
         m.archives[0].pieces = {{false, 0, kHuge, digest_of(3)}};
         m.archives.push_back(m.archives[0]);
         m.archives[1].name = "data\\more.bcd";
       }},
      {"archive name ended early by a NUL",
       [](Manifest& m) {
         m.archives[0].name += '\0';
         m.lists[0].archive_name += '\0';
       }},
      {"member ending past any file",
       [](Manifest& m) {
         m.lists[0].members[0].offset = std::numeric_limits<std::int64_t>::max() - 1;
       }},
      {"an archive that is a list",
       [](Manifest& m) {
         m.archives[0].name = "Data.bcl";
         m.lists[0].archive_name = "Data.bcl";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Manifest manifest = sample();
    c.spoil(manifest);
    EXPECT_FALSE(decode_manifest(encode_manifest(manifest), kDataEnd));
  }
  // Text that is no manifest of this version at all.
  for (const char* text : {"", "{", "[]", "\"a\"", "{\"blobs\":[],\"archives\":[],\"lists\":[{}]}",
                           "{\"blobs\":[{\"offset\":-1,\"stored\":0,\"size\":0,\"sha256\":\"00\"}],"
                           "\"archives\":[],\"lists\":[]}"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(decode_manifest(text, kDataEnd));
  }
  // A sound manifest spoilt in its text (a key written twice included:
  // which of its values would be meant?).
  const std::string text = encode_manifest(sample());
  for (const std::string& spoilt : {
           text + "x",
           text.substr(0, text.size() - 1),
           replaced(text, "\"members\":[", "\"members\":[7,"),
           replaced(text, "\"pieces\":[", "\"pieces\":[[],"),
           replaced(text, "\"offset\":16", "\"offset\":{}"),
           replaced(text, "\"offset\":16", "\"offset\":16.0"),
           replaced(text, "\"offset\":16", "\"offset\":18446744073709551615"),
           replaced(text, "\"change\":\"changed\"", "\"change\":\"moved\""),
           replaced(text, "\"changes\":[", "\"changes\":{},\"x\":["),
           replaced(text, ",\"archives\":", ",\"blobs\":[],\"archives\":"),
           replaced(text, "\"offset\":16", "\"offset\":16,\"offset\":16"),
       }) {
    SCOPED_TRACE(spoilt);
    EXPECT_FALSE(decode_manifest(spoilt, kDataEnd));
  }
}

}  // namespace
}  // namespace bcd::patch
