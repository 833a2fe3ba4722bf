// bcdtool patch, diff and list --hash as a translator and a player use them:
// a patch made from two games turns a fresh copy of the first into the
// second byte for byte, is refused by another edition or when damaged
// without a byte of the game written, applies once, undoes exactly, and
// survives a kill at any step through bcdtool recover.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog_text.h"
#include "fault_injection.h"
#include "harness.h"
#include "platform/folder_lock.h"
#include "platform/sha256.h"

namespace e2e {
namespace {

using Tree = std::map<std::string, std::string>;

const std::string kHeader = "[BinaryCombineData]\r\n";

// The separator bcdtool shows between folders.
std::string sep() {
  return runs_windows_build() ? "\\" : "/";
}

std::string rec(const std::string& name, std::size_t offset, std::size_t size) {
  return "[" + name + "]\r\n" + std::to_string(offset) + "\r\n" + std::to_string(size) + "\r\n";
}

// A list and its archive, the members back to back as a pack writes them.
struct Member {
  std::string name;
  std::string bytes;
};

std::vector<Node> game(const std::string& root, const std::string& list,
                       const std::string& archive_name, const std::string& archive_path,
                       const std::vector<Member>& members) {
  std::string records, archive;
  for (const Member& member : members) {
    records += rec(member.name, archive.size(), member.bytes.size());
    archive += member.bytes;
  }
  return {file(root + "/" + list, kHeader + archive_name + "\r\n" + records),
          file(root + "/" + archive_path, archive)};
}

RunResult bcdtool(const std::vector<std::string>& args, const fs::path& cwd,
                  std::vector<std::string> environment = {}) {
  return run_tool(args, cwd, {.tool = Tool::tool, .environment = std::move(environment)});
}

// The messages are checked in each language, rendered from its catalog.
constexpr Language kBoth[] = {Language::en, Language::ja};

std::vector<std::string> speaking(Language language) {
  return {"BCDTOOL_LANG=" + std::string(code(language))};
}

std::string printed(const RunResult& run) {
  return run.out + run.err;
}

bool says(const RunResult& run, const std::string& utf8) {
  return printed(run).find(sjis(utf8)) != std::string::npos ||
         printed(run).find(utf8) != std::string::npos;
}

Tree visible(const Tree& tree) {
  Tree out;
  for (const auto& [path, content] : tree) {
    if (fs::path(path).filename().string()[0] != '.') out[path] = content;
  }
  return out;
}

// ORIGINAL in orig/, MODIFIED in mod/; the player's game is a copy of orig/.
struct PatchGame {
  std::string name;
  std::vector<Node> original;
  std::vector<Node> modified;
};

std::string noise(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return bytes;
}

std::vector<PatchGame> patch_games() {
  const std::string picture = noise(5000, 7);
  std::vector<Member> base = {{"a.txt", "AAAA"}, {"scr\\b.txt", "BBBBBB"}, {"c.bmp", picture}};
  auto with = [](std::vector<Node> a, const std::vector<Node>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  return {
      // One member changed, one added: the picture is copied from the game.
      {"ChangedAndAdded", game("orig", "data.bcl", "data\\data.bcd", "data/data.bcd", base),
       game("mod", "data.bcl", "data\\data.bcd", "data/data.bcd",
            {{"a.txt", "AAAA, translated"},
             {"scr\\b.txt", "BBBBBB"},
             {"c.bmp", picture},
             {"d.txt", "new"}})},
      // A member removed and the rest moved up.
      {"Removed", game("orig", "data.bcl", "data.bcd", "data.bcd", base),
       game("mod", "data.bcl", "data.bcd", "data.bcd", {{"a.txt", "AAAA"}, {"c.bmp", picture}})},
      // A list new with its archive (in a folder the game has): added, and
      // removed again by undo.
      {"NewListWithItsArchive",
       with(game("orig", "data.bcl", "data.bcd", "data.bcd", base), {dir("orig/voice")}),
       with(game("mod", "data.bcl", "data.bcd", "data.bcd", base),
            game("mod", "voice.bcl", "voice\\voice.bcd", "voice/voice.bcd",
                 {{"v.ogg", "VVV"}, {"w.ogg", picture}}))},
      // A list new with its archive two folders down that the game lacks:
      // the apply makes both folders, the undo removes them again.
      {"NewListInANewFolder", game("orig", "data.bcl", "data.bcd", "data.bcd", base),
       with(game("mod", "data.bcl", "data.bcd", "data.bcd",
                 {{"a.txt", "AAAA, translated"}, {"scr\\b.txt", "BBBBBB"}, {"c.bmp", picture}}),
            game("mod", "extra.bcl", "bonus\\sub\\extra.bcd", "bonus/sub/extra.bcd",
                 {{"x.ogg", "XXX"}, {"y.ogg", picture}}))},
      // Two lists over one archive, both rewritten in one change.
      {"TwoListsOverOneArchive",
       with(game("orig", "data.bcl", "data.bcd", "data.bcd", base),
            {file("orig/omake.bcl", kHeader + "data.bcd\r\n" + rec("o.bmp", 10, 5000))}),
       with(game("mod", "data.bcl", "data.bcd", "data.bcd",
                 {{"a.txt", "AAAAAAAA"}, {"scr\\b.txt", "BBBBBB"}, {"c.bmp", picture}}),
            {file("mod/omake.bcl", kHeader + "data.bcd\r\n" + rec("o.bmp", 14, 5000))})},
  };
}

class PatchRoundTrip : public ::testing::TestWithParam<PatchGame> {};

TEST_P(PatchRoundTrip, ApplyMakesModifiedOnceAndUndoMakesOriginal) {
  const PatchGame& shape = GetParam();
  Sandbox box;
  box.lay_out(box.work(), shape.original);
  box.lay_out(box.work(), shape.modified);
  box.lay_out(box.source(), {});
  fs::copy(box.work() / "orig", box.work() / "game", fs::copy_options::recursive);
  const Tree original = read_tree(box.work() / "orig");
  const Tree modified = read_tree(box.work() / "mod");

  RunResult create = bcdtool({"patch", "create", "-o", "p.bcdpatch", "orig", "mod"}, box.work());
  ASSERT_EQ(create.status, 0) << printed(create);
  RunResult dry = bcdtool({"patch", "apply", "-n", "p.bcdpatch", "game"}, box.work());
  EXPECT_EQ(dry.status, 0) << printed(dry);
  EXPECT_EQ(read_tree(box.work() / "game"), original);

  RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, box.work());
  ASSERT_EQ(apply.status, 0) << printed(apply);
  EXPECT_EQ(visible(read_tree(box.work() / "game")), modified);
  EXPECT_EQ(bcdtool({"diff", "game", "mod"}, box.work()).status, 0);
  EXPECT_EQ(bcdtool({"test", "game"}, box.work()).status, 0);

  Tree applied = read_tree(box.work() / "game");
  RunResult again = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, box.work());
  EXPECT_EQ(again.status, 0) << printed(again);
  EXPECT_TRUE(says(again, render(said_head("kPatchAlreadyApplied"), Language::ja)))
      << printed(again);
  EXPECT_EQ(read_tree(box.work() / "game"), applied);

  RunResult undo = bcdtool({"patch", "undo", "p.bcdpatch", "game"}, box.work());
  ASSERT_EQ(undo.status, 0) << printed(undo);
  EXPECT_EQ(read_tree(box.work() / "game"), original);
  RunResult undo_again = bcdtool({"patch", "undo", "p.bcdpatch", "game"}, box.work());
  EXPECT_EQ(undo_again.status, 2) << printed(undo_again);
  EXPECT_EQ(read_tree(box.work() / "game"), original);
}

INSTANTIATE_TEST_SUITE_P(Games, PatchRoundTrip, ::testing::ValuesIn(patch_games()),
                         [](const auto& info) { return info.param.name; });

// A game of the table (the first unless named), its patch made in
// work/p.bcdpatch and a copy of ORIGINAL in work/game.
struct MadePatch {
  Sandbox box;
  Tree original;
  Tree modified;
  fs::path game() const { return box.work() / "game"; }
};

PatchGame patch_game(const std::string& name) {
  for (const PatchGame& shape : patch_games()) {
    if (shape.name == name) return shape;
  }
  return patch_games().front();
}

void make_patch(MadePatch& made, const std::string& name = "ChangedAndAdded") {
  const PatchGame shape = patch_game(name);
  made.box.lay_out(made.box.work(), shape.original);
  made.box.lay_out(made.box.work(), shape.modified);
  fs::copy(made.box.work() / "orig", made.game(), fs::copy_options::recursive);
  made.original = read_tree(made.game());
  made.modified = read_tree(made.box.work() / "mod");
  RunResult create =
      bcdtool({"patch", "create", "-o", "p.bcdpatch", "orig", "mod"}, made.box.work());
  ASSERT_EQ(create.status, 0) << printed(create);
}

struct OtherEdition {
  std::string name;
  std::string list;        // the game's list after the edit ("" : as it was)
  std::string archive;     // the game's archive after the edit ("" : as it was)
  std::string named;       // the member the refusal must name, and how
  std::string bonus = "";  // a list of this edition's own, game/bonus.bcl ("" : none)
};

TEST(PatchApply, AnotherEditionIsRefusedNamingEachMemberAndHow) {
  const std::string picture = noise(5000, 7);
  const std::string archive = "AAAABBBBBB" + picture;
  const std::vector<OtherEdition> editions = {
      {"OtherBytes", "", "AAAAXBBBBB" + picture,
       said("kPatchWrongBytes", {"game" + sep() + "data.bcl", "scr" + sep() + "b.txt"})},
      {"Missing", kHeader + "data\\data.bcd\r\n" + rec("a.txt", 0, 4) + rec("c.bmp", 10, 5000), "",
       said("kPatchWrongMissing", {"game" + sep() + "data.bcl", "scr" + sep() + "b.txt"})},
      {"OtherSize",
       kHeader + "data\\data.bcd\r\n" + rec("a.txt", 0, 4) + rec("scr\\b.txt", 4, 5) +
           rec("c.bmp", 10, 5000),
       "", said("kPatchWrongSize", {"game" + sep() + "data.bcl", "scr" + sep() + "b.txt"})},
      {"ArchiveCutShort", "", archive.substr(0, archive.size() - 1),
       said("kPatchWrongMissing", {"game" + sep() + "data.bcl", "c.bmp"})},
      // A list the patch does not know reads the archive it rebuilds: after
      // the apply, its member would be other bytes.
      {"ListThePatchDoesNotKnow", "", "",
       said("kPatchWrongBytes", {"game" + sep() + "bonus.bcl", "bonus.bcl"}),
       kHeader + "data\\data.bcd\r\n" + rec("b.bmp", 10, 5000)},
  };
  for (Language language : kBoth) {
    for (const OtherEdition& edition : editions) {
      SCOPED_TRACE(edition.name + "_" + std::string(code(language)));
      MadePatch made;
      make_patch(made);
      if (!edition.list.empty()) std::ofstream(made.game() / "data.bcl") << edition.list;
      if (!edition.archive.empty()) {
        std::ofstream(made.game() / "data" / "data.bcd", std::ios::binary) << edition.archive;
      }
      if (!edition.bonus.empty()) std::ofstream(made.game() / "bonus.bcl") << edition.bonus;
      Tree before = read_tree(made.game());
      RunResult apply =
          bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work(), speaking(language));
      EXPECT_EQ(apply.status, 2) << printed(apply);
      EXPECT_TRUE(says(apply, render(edition.named, language))) << printed(apply);
      EXPECT_EQ(read_tree(made.game()), before);
    }
  }
}

TEST(PatchApply, DamagedPatchIsRefusedBeforeAnyChange) {
  struct Damage {
    std::string name;
    std::function<void(std::string&)> spoil;
    std::string told;
  };
  const std::vector<Damage> damages = {
      {"Magic", [](std::string& p) { p[0] = 'X'; }, said_head("kPatchNotAPatch")},
      {"Version", [](std::string& p) { p[8] = 9; }, said_head("kPatchUnknownVersion")},
      {"Member", [](std::string& p) { p[24] ^= 0x55; }, said_head("kPatchDataDamaged")},
      {"Manifest", [](std::string& p) { p[p.size() - 80] ^= 0x01; },
       said_head("kPatchManifestDamaged")},
      {"ManifestHash", [](std::string& p) { p[p.size() - 30] ^= 0x01; },
       said_head("kPatchManifestDamaged")},
      {"CutInTheTail", [](std::string& p) { p.resize(p.size() - 3); },
       said_head("kPatchTruncated")},
      {"CutInTheMembers", [](std::string& p) { p.resize(40); }, said_head("kPatchTruncated")},
      {"CutInTheHead", [](std::string& p) { p.resize(10); }, said_head("kPatchTruncated")},
      {"Empty", [](std::string& p) { p.clear(); }, said_head("kPatchNotAPatch")},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    MadePatch made;
    make_patch(made);
    std::string bytes = read_tree(made.box.work())["p.bcdpatch"];
    damage.spoil(bytes);
    std::ofstream(made.box.work() / "p.bcdpatch", std::ios::binary) << bytes;
    for (const char* verb : {"show", "apply"}) {
      std::vector<std::string> args = {"patch", verb, "p.bcdpatch"};
      if (std::string(verb) == "apply") args.push_back("game");
      for (Language language : kBoth) {
        RunResult run = bcdtool(args, made.box.work(), speaking(language));
        if (damage.name == "Member" && std::string(verb) == "show") {
          EXPECT_EQ(run.status, 0) << "show reads the manifest only";
          continue;
        }
        EXPECT_EQ(run.status, 2) << verb << printed(run);
        EXPECT_TRUE(says(run, render(damage.told, language)))
            << verb << code(language) << printed(run);
      }
    }
    EXPECT_EQ(read_tree(made.game()), made.original);
  }
}

TEST(PatchCreate, NothingToPatchWritesNoFile) {
  MadePatch made;
  make_patch(made);
  RunResult run =
      bcdtool({"patch", "create", "-o", "none.bcdpatch", "orig", "game"}, made.box.work());
  EXPECT_EQ(run.status, 2) << printed(run);
  EXPECT_FALSE(fs::exists(made.box.work() / "none.bcdpatch"));
  // Nor does it ever take the place of a file it is made from.
  for (const char* input : {"orig/data.bcl", "mod/data/data.bcd"}) {
    RunResult over = bcdtool({"patch", "create", "-o", input, "orig", "mod"}, made.box.work());
    EXPECT_EQ(over.status, 2) << printed(over);
  }
  EXPECT_EQ(read_tree(made.box.work() / "orig"), made.original);
  EXPECT_EQ(read_tree(made.box.work() / "mod"), made.modified);
}

// A list only ORIGINAL holds is refused, not removed: the game may still
// read it, and a player's installer never deletes what it did not make. So
// is a new list reading an archive the game has: its bytes are the game's.
TEST(PatchCreate, ListOnlyOneGameHoldsIsRefusedUnlessNewWithItsArchive) {
  struct Case {
    std::string name;
    std::vector<Node> extra;
    std::string told;
  };
  const std::vector<Case> cases = {
      {"OnlyInOriginal",
       {file("orig/omake.bcl", kHeader + "data\\data.bcd\r\n" + rec("a.txt", 0, 4))},
       "片方にしかないリストはパッチにできません [orig" + sep() + "omake.bcl]"},
      {"NewOverTheGamesArchive",
       {file("mod/omake.bcl", kHeader + "data\\data.bcd\r\n" + rec("a.txt", 0, 4))},
       "片方にしかないリストはパッチにできません [mod" + sep() + "omake.bcl]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MadePatch made;
    make_patch(made);
    made.box.lay_out(made.box.work(), c.extra);
    RunResult run =
        bcdtool({"patch", "create", "-o", "q.bcdpatch", "orig", "mod"}, made.box.work());
    EXPECT_EQ(run.status, 2) << printed(run);
    EXPECT_TRUE(says(run, c.told)) << printed(run);
    EXPECT_FALSE(fs::exists(made.box.work() / "q.bcdpatch"));
  }
}

TEST(PatchApply, AGameHoldingTheListAPatchAddsIsAnotherEdition) {
  const PatchGame shape = patch_games()[2];
  ASSERT_EQ(shape.name, "NewListWithItsArchive");
  Sandbox box;
  box.lay_out(box.work(), shape.original);
  box.lay_out(box.work(), shape.modified);
  fs::copy(box.work() / "orig", box.work() / "game", fs::copy_options::recursive);
  ASSERT_EQ(bcdtool({"patch", "create", "-o", "p.bcdpatch", "orig", "mod"}, box.work()).status, 0);
  for (const char* present : {"voice.bcl", "voice/voice.bcd"}) {
    SCOPED_TRACE(present);
    fs::path there = box.work() / "game" / present;
    std::ofstream(there, std::ios::binary) << "the player's own";
    const Tree before = read_tree(box.work() / "game");
    RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, box.work());
    EXPECT_EQ(apply.status, 2) << printed(apply);
    EXPECT_TRUE(says(apply, "パッチの作成元と違います (内容)")) << printed(apply);
    EXPECT_EQ(read_tree(box.work() / "game"), before);
    fs::remove(there);
  }
}

TEST(PatchUndo, AFileChangedSinceIsRefusedByName) {
  for (Language language : kBoth) {
    SCOPED_TRACE(code(language));
    MadePatch made;
    make_patch(made);
    ASSERT_EQ(bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work()).status, 0);
    std::ofstream(made.game() / "data.bcl", std::ios::app) << "\r\n";
    Tree before = read_tree(made.game());
    RunResult undo =
        bcdtool({"patch", "undo", "p.bcdpatch", "game"}, made.box.work(), speaking(language));
    EXPECT_EQ(undo.status, 2) << printed(undo);
    EXPECT_TRUE(
        says(undo, render(said("kPatchChangedSince", {"game" + sep() + "data.bcl"}), language)))
        << printed(undo);
    EXPECT_EQ(read_tree(made.game()), before);
  }
}

// The patch with its manifest edited and its length and hash made to match:
// a patch that lies about what it builds, as a broken or hostile tool makes.
void rewrite_manifest(const fs::path& patch, const std::function<void(std::string&)>& edit) {
  std::string bytes = read_tree(patch.parent_path())[patch.filename().string()];
  auto number = [&](std::size_t at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::size_t>(value);
  };
  std::size_t begin = number(bytes.size() - 56);
  std::size_t length = number(bytes.size() - 48);
  std::string manifest = bytes.substr(begin, length);
  edit(manifest);
  std::string tail = bytes.substr(bytes.size() - 56);
  for (int i = 0; i < 8; ++i) tail[8 + i] = static_cast<char>((manifest.size() >> (8 * i)) & 0xFF);
  bcd::platform::Digest digest = bcd::platform::sha256_of(manifest);
  tail.replace(16, 32, reinterpret_cast<const char*>(digest.data()), 32);
  bytes = bytes.substr(0, begin) + manifest + tail;
  std::ofstream(patch, std::ios::binary | std::ios::trunc) << bytes;
}

std::string hex_sha256(const std::string& bytes) {
  return bcd::platform::hex_digest(bcd::platform::sha256_of(bytes));
}

TEST(PatchApply, BytesBuiltAgainstLyingHashesAreRefusedBeforeAnythingIsReplaced) {
  struct Lie {
    std::string name;
    std::string hash_of;  // the bytes whose recorded hash is replaced where last named
    std::string named;
    bool first = false;  // where first named instead
  };
  const std::vector<Lie> lies = {
      // Last named by the archive's piece of the changed member (first by its
      // blob, whose bytes stay true to it).
      {"Member", "AAAA, translated", "[game" + sep() + "data.bcl] [a.txt]"},
      // Last named by the list as its new hash.
      {"List", "", "[game" + sep() + "data.bcl] [data.bcl]"},
      // First named by the piece the new archive keeps of the game's bytes
      // (then by the member the game is checked against, which stays true).
      {"KeptPiece", "BBBBBB", "[game" + sep() + "data.bcl] [scr" + sep() + "b.txt]", true},
  };
  for (const Lie& lie : lies) {
    SCOPED_TRACE(lie.name);
    MadePatch made;
    make_patch(made);
    std::string truth = hex_sha256(lie.hash_of.empty() ? made.modified["data.bcl"] : lie.hash_of);
    rewrite_manifest(made.box.work() / "p.bcdpatch", [&](std::string& manifest) {
      std::size_t at = lie.first ? manifest.find(truth) : manifest.rfind(truth);
      ASSERT_NE(at, std::string::npos);
      manifest.replace(at, truth.size(), hex_sha256("a lie"));
    });
    RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work());
    EXPECT_EQ(apply.status, 2) << printed(apply);
    EXPECT_TRUE(says(apply, "パッチで作ったファイルが記録と一致しません " + lie.named))
        << printed(apply);
    EXPECT_EQ(read_tree(made.game()), made.original) << "nothing replaced, nothing left";
  }
}

TEST(PatchUndo, KeptBytesChangedSinceAreRefusedByName) {
  Sandbox box;
  // Four bytes between the members that no list names: only what the apply
  // recorded of the file it kept can tell them apart.
  const std::string list = kHeader + "data.bcd\r\n" + rec("a.txt", 0, 4) + rec("b.txt", 8, 2);
  const std::string archive =
      "AAAApppp"
      "BB";
  box.lay_out(box.work(), {file("orig/data.bcl", list), file("orig/data.bcd", archive),
                           file("mod/data/a.txt", "AAAA, translated")});
  ASSERT_EQ(bcdtool({"patch", "create", "-o", "p.bcdpatch", "orig", "mod"}, box.work()).status, 0);
  struct Case {
    const char* name;
    std::string kept;  // what the kept archive holds by the undo; empty: as kept
    bool old_record;   // the archive's line as records were written before: the whole file's hash
    std::string refusal;
  };
  const std::string changed_since = "保存した元のファイルが保存時と一致しません [game" + sep();
  const std::string missing = "元に戻すためのファイルがありません [game" + sep();
  const std::vector<Case> cases = {
      {"as kept", "", false, ""},
      {"changed between members", "AAAAqqqqBB", false, changed_since},
      // Found before anything is copied: the members are checked first.
      {"changed inside a member", "AAAAppppBC", false, missing},
      // Its size is the kept record's to check: the game's archive may have
      // been longer than the one the patch was made from.
      {"longer", archive + "x", false, changed_since},
      {"old record, as kept", "", true, ""},
      {"old record, changed between members", "AAAAqqqqBB", true, changed_since},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(box.work() / "game");
    fs::copy(box.work() / "orig", box.work() / "game", fs::copy_options::recursive);
    const Tree original = read_tree(box.work() / "game");
    ASSERT_EQ(bcdtool({"patch", "apply", "p.bcdpatch", "game"}, box.work()).status, 0);
    std::string kept;
    std::string record;
    for (const auto& [path, bytes] : read_tree(box.work() / "game")) {
      if (path.starts_with(".data.bcd.") && path.ends_with(".bcdundo")) kept = path;
      if (path.ends_with(".bcdkept")) record = path;
    }
    ASSERT_FALSE(kept.empty());
    ASSERT_FALSE(record.empty());
    if (c.old_record) {
      std::string lines = read_tree(box.work() / "game").at(record);
      ASSERT_TRUE(lines.starts_with("10 gaps:")) << lines;
      lines = "10 " + hex_sha256(archive) + lines.substr(lines.find('\n'));
      std::ofstream(box.work() / "game" / record, std::ios::binary) << lines;
    }
    if (!c.kept.empty()) {
      std::ofstream(box.work() / "game" / kept, std::ios::binary) << c.kept;
      const Tree before = read_tree(box.work() / "game");
      RunResult undo = bcdtool({"patch", "undo", "p.bcdpatch", "game"}, box.work());
      EXPECT_EQ(undo.status, 2) << printed(undo);
      EXPECT_TRUE(says(undo, c.refusal + kept + "]")) << printed(undo);
      EXPECT_EQ(read_tree(box.work() / "game"), before);
      // Put right by hand, it undoes.
      std::ofstream(box.work() / "game" / kept, std::ios::binary) << archive;
    }
    RunResult undo = bcdtool({"patch", "undo", "p.bcdpatch", "game"}, box.work());
    ASSERT_EQ(undo.status, 0) << printed(undo);
    EXPECT_EQ(read_tree(box.work() / "game"), original);
  }
}

std::string hex_of(const std::string& bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

// The new list's archive two folders down that the game lacks: -n names
// each folder the apply would make and makes none; the apply makes what is
// missing, and the undo removes only a folder the apply made and that is
// empty again. A folder name taken by a file or by a link out of the game is
// refused before anything is written, and nothing lands outside the game.
TEST(PatchApply, FoldersTheGameLacksAreMadeShownAndRemovedByUndoOnlyWhenMadeAndEmpty) {
  struct Case {
    std::string name;
    std::vector<Node> before;        // laid out in game/ before the apply
    std::vector<std::string> shown;  // the folders -n names
    std::vector<Node> after_apply;   // laid out in game/ after the apply
    bool refused = false;
  };
  const std::string made = "game" + sep() + "bonus";
  const std::vector<Case> cases = {
      {"NeitherFolder", {}, {made, made + sep() + "sub"}, {}},
      {"ParentThereAlready", {dir("bonus")}, {made + sep() + "sub"}, {}},
      // Named as the game spells it; the Windows build opens it by the
      // patch's spelling, which Windows takes for the same folder.
      {"ParentInOtherCase",
       {dir("BONUS")},
       {runs_windows_build() ? made + sep() + "sub" : "game" + sep() + "BONUS" + sep() + "sub"},
       {}},
      {"PlayerFileInTheFolderSince",
       {},
       {made, made + sep() + "sub"},
       {file("bonus/save.dat", "mine")}},
      {"FileInTheWay", {file("bonus", "a file")}, {}, {}, true},
      {"LinkOutOfTheGame", {symlink("bonus", "../../outside")}, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MadePatch made_patch;
    make_patch(made_patch, "NewListInANewFolder");
    const fs::path game = made_patch.game();
    fs::create_directories(made_patch.box.root() / "outside");
    made_patch.box.lay_out(game, c.before);
    const Tree before = read_tree(game);
    RunResult dry = bcdtool({"patch", "apply", "-n", "p.bcdpatch", "game"}, made_patch.box.work(),
                            speaking(Language::en));
    EXPECT_EQ(read_tree(game), before) << "-n writes nothing";
    RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made_patch.box.work());
    EXPECT_TRUE(read_tree(made_patch.box.root() / "outside").empty());
    if (c.refused) {
      EXPECT_EQ(dry.status, 2) << printed(dry);
      EXPECT_EQ(apply.status, 2) << printed(apply);
      EXPECT_TRUE(says(apply, render(said("kNoDirectory", {made}), Language::ja)))
          << printed(apply);
      EXPECT_EQ(read_tree(game), before);
      continue;
    }
    EXPECT_EQ(dry.status, 0) << printed(dry);
    for (const std::string& folder : {made, made + sep() + "sub"}) {
      bool listed = std::find(c.shown.begin(), c.shown.end(), folder) != c.shown.end();
      std::string line = "would create folder '" + folder + "'";
      EXPECT_EQ(dry.out.find(line) != std::string::npos, listed) << dry.out;
    }
    for (const std::string& folder : c.shown) {
      EXPECT_NE(dry.out.find("would create folder '" + folder + "'"), std::string::npos) << dry.out;
    }
    ASSERT_EQ(apply.status, 0) << printed(apply);
    Tree applied = visible(read_tree(game));
    if (c.name == "ParentInOtherCase") {
      // The game's own spelling of the folder is the one used.
      EXPECT_EQ(applied.count("BONUS/sub/extra.bcd"), 1u);
    } else {
      EXPECT_EQ(applied, visible(made_patch.modified));
    }
    made_patch.box.lay_out(game, c.after_apply);
    RunResult undo = bcdtool({"patch", "undo", "p.bcdpatch", "game"}, made_patch.box.work());
    ASSERT_EQ(undo.status, 0) << printed(undo);
    Tree expected = before;
    for (const Node& node : c.after_apply) {
      expected["bonus"] = "<dir>";
      expected[node.path] = node.content;
    }
    EXPECT_EQ(read_tree(game), expected);
  }
}

// Archive names in a patch from a download that lead out of the game (up,
// absolute, a drive, up from inside a folder): refused before anything is
// written, and nothing is made outside the game.
TEST(PatchApply, ArchiveNamesLeadingOutOfTheGameAreRefused) {
  const std::vector<std::string> names = {"..\\extra.bcd", "bonus\\..\\..\\extra.bcd",
                                          "C:\\extra.bcd", "C:extra.bcd",
                                          "OUTSIDE",       "bonus\\\\extra.bcd"};
  for (const std::string& hostile : names) {
    SCOPED_TRACE(hostile);
    MadePatch made;
    make_patch(made, "NewListInANewFolder");
    const fs::path outside = made.box.root() / "outside";
    fs::create_directories(outside);
    std::string name = hostile == "OUTSIDE" ? (outside / "extra.bcd").string() : hostile;
    rewrite_manifest(made.box.work() / "p.bcdpatch", [&](std::string& manifest) {
      std::string from = "\"" + hex_of("bonus\\sub\\extra.bcd") + "\"";
      std::size_t at;
      int replaced = 0;
      while ((at = manifest.find(from)) != std::string::npos) {
        manifest.replace(at, from.size(), "\"" + hex_of(name) + "\"");
        ++replaced;
      }
      ASSERT_EQ(replaced, 2) << "the archive's name and the list's";
    });
    RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work());
    EXPECT_EQ(apply.status, 2) << printed(apply);
    EXPECT_TRUE(says(apply, render(said_head("kBadArchiveName"), Language::ja))) << printed(apply);
    EXPECT_EQ(read_tree(made.game()), made.original);
    EXPECT_TRUE(read_tree(outside).empty());
    EXPECT_FALSE(fs::exists(made.box.root() / "extra.bcd"));
    EXPECT_FALSE(fs::exists(made.box.work() / "extra.bcd"));
  }
}

// A manifest that places a member where the game's list has none (past the
// archive's end), whose numbers run past what a file can hold, or whose
// archive name ends early at a NUL: refused before anything changes.
TEST(PatchApply, ManifestThatTheGameCannotHoldIsRefused) {
  struct Edit {
    std::string name;
    std::string from;
    std::string to;
    std::string told;
  };
  const std::string c_bmp = "\"name\":\"" + hex_of("c.bmp") + "\",\"offset\":";
  const std::string archive = "\"" + hex_of("data\\data.bcd") + "\"";
  const std::vector<Edit> edits = {
      {"MemberPastTheEnd", c_bmp + "10,", c_bmp + "1000000000,",
       said("kPatchWrongBytes", {"game" + sep() + "data.bcl", "data.bcl"})},
      {"NumbersPastAFile", c_bmp + "10,", c_bmp + "9223372036854775707,",
       said_head("kPatchManifestDamaged")},
      {"NulInTheArchiveName", archive, "\"" + hex_of(std::string("data\\data.bcd\0", 14)) + "\"",
       said_head("kPatchManifestDamaged")},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    MadePatch made;
    make_patch(made);
    rewrite_manifest(made.box.work() / "p.bcdpatch", [&](std::string& manifest) {
      int replaced = 0;
      for (std::size_t at; (at = manifest.find(edit.from)) != std::string::npos; ++replaced) {
        manifest.replace(at, edit.from.size(), edit.to);
      }
      ASSERT_GT(replaced, 0);
    });
    RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work());
    EXPECT_EQ(apply.status, 2) << printed(apply);
    EXPECT_TRUE(says(apply, render(edit.told, Language::ja))) << printed(apply);
    EXPECT_EQ(read_tree(made.game()), made.original);
  }
}

// A game file that is a link out of the game (a list, an archive): the
// apply refuses it, and the file the link reaches keeps its bytes.
TEST(PatchApply, GameFilesThatAreLinksOutOfTheGameAreNotWrittenThrough) {
  if (runs_windows_build()) {
    GTEST_SKIP() << "Wine shows a Unix symbolic link to a file as a plain file";
  }
  for (const char* linked : {"data.bcl", "data/data.bcd"}) {
    SCOPED_TRACE(linked);
    MadePatch made;
    make_patch(made);
    const fs::path outside = made.box.root() / "outside";
    fs::create_directories(outside);
    fs::rename(made.game() / linked, outside / "target");
    fs::create_symlink(outside / "target", made.game() / linked);
    const Tree out_before = read_tree(outside);
    const Tree before = read_tree(made.game());
    RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work());
    EXPECT_EQ(apply.status, 2) << printed(apply);
    EXPECT_EQ(read_tree(outside), out_before);
    EXPECT_EQ(read_tree(made.game()), before);
  }
}

// A patch create killed at any step (each write, flush, rename and removal
// in turn): the name holds nothing or a whole patch, never a part of one; an
// earlier patch of that name stays whole until the new one replaces it; and
// what the killed run left in hiding stops no later run.
TEST(PatchCreate, KilledAnywhereLeavesNoPartOfAPatchUnderItsName) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  const std::vector<std::string> args = {"patch", "create", "-o", "p.bcdpatch", "orig", "mod"};
  const PatchGame shape = patch_games().front();
  auto lay_out = [&](Sandbox& box, bool earlier) {
    box.lay_out(box.work(), shape.original);
    box.lay_out(box.work(), shape.modified);
    if (earlier) box.lay_out(box.work(), {file("p.bcdpatch", "an earlier patch")});
  };
  std::map<std::string, int> calls;
  std::string whole;
  {
    Sandbox box;
    lay_out(box, false);
    fs::path counts = box.root() / "counts";
    RunResult run = bcdtool(
        args, box.work(),
        {std::string("LD_PRELOAD=") + CALL_FAULTS_PATH, "BCD_CALL_COUNTS=" + counts.string()});
    ASSERT_EQ(run.status, 0) << printed(run);
    whole = read_tree(box.work())["p.bcdpatch"];
    std::ifstream in(counts);
    std::string kind;
    int n = 0;
    while (in >> kind >> n) calls[kind] = n;
  }
  for (bool earlier : {false, true}) {
    for (const auto& [kind, last] : calls) {
      for (int n = 1; n <= last; ++n) {
        SCOPED_TRACE((earlier ? "over an earlier patch, killed at " : "killed at ") + kind + " " +
                     std::to_string(n));
        Sandbox box;
        lay_out(box, earlier);
        RunResult killed = bcdtool(args, box.work(),
                                   {std::string("LD_PRELOAD=") + CALL_FAULTS_PATH,
                                    "BCD_KILL_AT=" + kind + ":" + std::to_string(n)});
        EXPECT_EQ(killed.status, -1) << printed(killed);
        Tree work = read_tree(box.work());
        if (work.count("p.bcdpatch")) {
          const std::string& left = work["p.bcdpatch"];
          EXPECT_TRUE(left == whole || (earlier && left == "an earlier patch"))
              << left.size() << " bytes under the name";
        }
        RunResult again = bcdtool(args, box.work());
        EXPECT_EQ(again.status, 0) << printed(again);
        EXPECT_EQ(read_tree(box.work())["p.bcdpatch"], whole);
      }
    }
  }
}

// An undo meets what the apply kept, or what it made, changed or gone since:
// refused naming the file, with the game exactly as it was.
TEST(PatchUndo, KeptOrPatchedFilesGoneOrChangedSinceAreRefusedByName) {
  struct Case {
    std::string name;
    std::string game;     // of patch_games()
    std::string file;     // below game/; "*.bcdundo" and "*.bcdkept" find the apply's own
    bool remove = false;  // else a byte of it is changed
    std::string told;     // the message's key; it names the file
    // Else the file is put back by hand from this one (a pattern as `file`),
    // and the refusal names `named` instead.
    std::string from = "";
    std::string named = "";
  };
  const std::vector<Case> cases = {
      {"KeptListGone", "ChangedAndAdded", ".data.bcl.*.bcdundo", true, "kPatchBackupMissing"},
      {"KeptListChanged", "ChangedAndAdded", ".data.bcl.*.bcdundo", false, "kPatchBackupMissing"},
      {"KeptArchiveGone", "ChangedAndAdded", "data/.data.bcd.*.bcdundo", true,
       "kPatchBackupMissing"},
      {"KeptArchiveChanged", "ChangedAndAdded", "data/.data.bcd.*.bcdundo", false,
       "kPatchBackupMissing"},
      {"RecordGone", "ChangedAndAdded", ".*.bcdkept", true, "kPatchBackupMissing"},
      {"PatchedArchiveChanged", "ChangedAndAdded", "data/data.bcd", false, "kPatchChangedSince"},
      {"PatchedListGone", "ChangedAndAdded", "data.bcl", true, "kPatchChangedSince"},
      {"AddedArchiveChanged", "NewListInANewFolder", "bonus/sub/extra.bcd", false,
       "kPatchChangedSince"},
      {"AddedArchiveGone", "NewListInANewFolder", "bonus/sub/extra.bcd", true,
       "kPatchChangedSince"},
      {"AddedListChanged", "NewListInANewFolder", "extra.bcl", false, "kPatchChangedSince"},
      // The list put back by hand, the archive left patched: the kept
      // archive is the game's only original one, and stays.
      {"ListPutBackArchiveNot", "ChangedAndAdded", "data.bcl", false, "kPatchChangedSince",
       ".data.bcl.*.bcdundo", "data/data.bcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MadePatch made;
    make_patch(made, c.game);
    ASSERT_EQ(bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work()).status, 0);
    auto found = [&](const std::string& pattern) {
      std::size_t star = pattern.find('*');
      if (star == std::string::npos) return pattern;
      std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
      for (const auto& [name, bytes] : read_tree(made.game())) {
        if (name.starts_with(head) && name.ends_with(tail)) return name;
      }
      ADD_FAILURE() << "the apply kept no " << pattern;
      return pattern;
    };
    std::string path = found(c.file);
    fs::path target = made.game() / path;
    if (!c.from.empty()) {
      fs::copy_file(made.game() / found(c.from), target, fs::copy_options::overwrite_existing);
      path = c.named;
    } else if (c.remove) {
      fs::remove(target);
    } else {
      std::string bytes = read_tree(target.parent_path())[target.filename().string()];
      ASSERT_FALSE(bytes.empty());
      bytes[bytes.size() / 2] ^= 0x20;
      std::ofstream(target, std::ios::binary | std::ios::trunc) << bytes;
    }
    const Tree before = read_tree(made.game());
    std::string named = "game";
    for (const fs::path& part : fs::path(path)) named += sep() + part.string();
    for (Language language : kBoth) {
      RunResult undo =
          bcdtool({"patch", "undo", "p.bcdpatch", "game"}, made.box.work(), speaking(language));
      EXPECT_EQ(undo.status, 2) << printed(undo);
      EXPECT_TRUE(says(undo, render(said(c.told, {named}), language))) << printed(undo);
      EXPECT_EQ(read_tree(made.game()), before);
    }
  }
}

// The original files back in the game while what the apply kept stays
// (an undo killed once its change was done, or a launcher's file check that
// puts the originals back): an apply names each kept file and says that undo
// clears them; undo does, and the apply then runs as on a fresh game.
TEST(PatchApply, FilesKeptByAnEarlierApplyAreNamedAndUndoClearsThem) {
  for (const std::string game : {"ChangedAndAdded", "NewListInANewFolder"}) {
    SCOPED_TRACE(game);
    MadePatch made;
    make_patch(made, game);
    ASSERT_EQ(bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work()).status, 0);
    std::vector<std::string> kept;
    for (const auto& [name, bytes] : read_tree(made.game())) {
      if (name.ends_with(".bcdundo")) kept.push_back(name);
    }
    ASSERT_FALSE(kept.empty());
    for (const auto& [name, bytes] : visible(read_tree(made.game()))) {
      if (!made.original.contains(name)) fs::remove_all(made.game() / name);
    }
    for (const auto& [name, bytes] : made.original) {
      std::ofstream(made.game() / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    const Tree before = read_tree(made.game());
    for (Language language : kBoth) {
      RunResult apply =
          bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work(), speaking(language));
      EXPECT_EQ(apply.status, 2) << printed(apply);
      for (const std::string& name : kept) {
        std::string named = "game";
        for (const fs::path& part : fs::path(name)) named += sep() + part.string();
        EXPECT_TRUE(says(apply, render(said("kPatchBackupTaken", {named}), language)))
            << printed(apply);
      }
      EXPECT_TRUE(says(apply, render(said("kPatchKeptByEarlierApply", {"game"}), language)))
          << printed(apply);
      EXPECT_EQ(read_tree(made.game()), before);
    }
    RunResult undo = bcdtool({"patch", "undo", "p.bcdpatch", "game"}, made.box.work());
    EXPECT_EQ(undo.status, 0) << printed(undo);
    EXPECT_EQ(read_tree(made.game()), made.original) << "nothing the apply kept stays";
    RunResult again = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work());
    EXPECT_EQ(again.status, 0) << printed(again);
    EXPECT_EQ(visible(read_tree(made.game())), made.modified);
  }
}

// The line that says undo clears what an earlier apply kept is said only
// where undo does: not where an archive is no longer what was kept of it
// (the kept copy is then the only original one, and undo keeps it), nor
// where a kept name is not a file.
TEST(PatchApply, UndoIsNamedOnlyWhereItClearsTheKeptFiles) {
  enum class Shape { all_put_back, list_put_back, kept_list_a_folder };
  struct Case {
    std::string name;
    Shape shape;
    bool hint;
  };
  const std::vector<Case> cases = {
      {"AllPutBack", Shape::all_put_back, true},
      {"ListPutBackArchiveNot", Shape::list_put_back, false},
      {"KeptListIsAFolder", Shape::kept_list_a_folder, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MadePatch made;
    // Only a member added: with its list put back the patched archive still
    // holds every original member where it was.
    const std::string picture = noise(5000, 7);
    made.box.lay_out(made.box.work(), game("orig", "data.bcl", "data.bcd", "data.bcd",
                                           {{"a.txt", "AAAA"}, {"c.bmp", picture}}));
    made.box.lay_out(made.box.work(),
                     game("mod", "data.bcl", "data.bcd", "data.bcd",
                          {{"a.txt", "AAAA"}, {"c.bmp", picture}, {"d.txt", "new"}}));
    fs::copy(made.box.work() / "orig", made.game(), fs::copy_options::recursive);
    made.original = read_tree(made.game());
    ASSERT_EQ(
        bcdtool({"patch", "create", "-o", "p.bcdpatch", "orig", "mod"}, made.box.work()).status, 0);
    ASSERT_EQ(bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work()).status, 0);
    std::string kept_list;
    for (const auto& [name, bytes] : read_tree(made.game())) {
      if (name.starts_with(".data.bcl.") && name.ends_with(".bcdundo")) kept_list = name;
    }
    ASSERT_FALSE(kept_list.empty());
    if (c.shape == Shape::list_put_back) {
      fs::copy_file(made.game() / kept_list, made.game() / "data.bcl",
                    fs::copy_options::overwrite_existing);
    } else {
      for (const auto& [name, bytes] : made.original) {
        std::ofstream(made.game() / name, std::ios::binary | std::ios::trunc) << bytes;
      }
    }
    if (c.shape == Shape::kept_list_a_folder) {
      fs::remove(made.game() / kept_list);
      fs::create_directory(made.game() / kept_list);
      std::ofstream(made.game() / kept_list / "x") << "x";
    }
    RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work());
    EXPECT_EQ(apply.status, 2) << printed(apply);
    EXPECT_TRUE(
        says(apply, render(said("kPatchBackupTaken", {"game" + sep() + kept_list}), Language::ja)))
        << printed(apply);
    EXPECT_EQ(says(apply, render(said("kPatchKeptByEarlierApply", {"game"}), Language::ja)), c.hint)
        << printed(apply);
    bcdtool({"patch", "undo", "p.bcdpatch", "game"}, made.box.work());
    EXPECT_EQ(read_tree(made.game()) == made.original, c.hint) << "undo clears what was kept";
  }
}

// Lines that never reach standard output are trouble: also for diff, whose
// 1 would otherwise say only that the games differ.
TEST(PatchCommands, UnwritableOutputIsAFailure) {
  if (runs_windows_build()) GTEST_SKIP() << "the descriptor is made by the Linux harness";
  MadePatch made;
  make_patch(made);
  const std::vector<std::vector<std::string>> commands = {
      {"diff", "orig", "mod"},
      {"patch", "show", "p.bcdpatch"},
      {"patch", "apply", "-n", "p.bcdpatch", "game"},
      {"patch", "apply", "p.bcdpatch", "game"},
      {"patch", "undo", "p.bcdpatch", "game"},
  };
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    RunResult r = run_tool(args, made.box.work(), {.tool = Tool::tool, .output_unwritable = true});
    EXPECT_EQ(r.status, 2) << printed(r);
    EXPECT_TRUE(says(r, "標準出力に書き込めませんでした")) << r.err;
  }
  EXPECT_EQ(read_tree(made.game()), made.original) << "the apply, then its undo";
}

// What dropping the patch on bcdtool in Explorer runs: the patch as the only
// argument, applied to the folder it lies in; dropped again, nothing changes.
TEST(PatchDropped, OnlyArgumentAppliesToItsOwnFolder) {
  MadePatch made;
  make_patch(made);
  fs::copy(made.box.work() / "p.bcdpatch", made.game() / "Translation.BCDPATCH");
  for (int drop = 0; drop < 2; ++drop) {
    Language language = kBoth[drop];
    RunResult run = bcdtool({"Translation.BCDPATCH"}, made.game(), speaking(language));
    EXPECT_EQ(run.status, 0) << printed(run);
    std::string told = drop == 0 ? said_head("kPatchApplied") : said_head("kPatchAlreadyApplied");
    EXPECT_TRUE(says(run, render(told, language))) << printed(run);
    Tree game = visible(read_tree(made.game()));
    game.erase("Translation.BCDPATCH");
    EXPECT_EQ(game, made.modified);
  }
}

TEST(Diff, StatusesAsDiffAndCmp) {
  MadePatch made;
  make_patch(made);
  const std::string json_sep = runs_windows_build() ? "\\\\" : "/";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const std::string differences =
      said("kDiffMemberChanged", {"mod" + sep() + "data.bcl", "a.txt"}) +
      said("kDiffMemberAdded", {"mod" + sep() + "data.bcl", "d.txt"});
  const std::vector<Case> cases = {
      {{"diff", "orig", "game"}, 0, ""},
      {{"diff", "orig", "mod"}, 1, differences},
      {{"diff", "--json", "mod", "orig"},
       1,
       "{\"list\":\"orig" + json_sep +
           "data.bcl\",\"name\":\"a.txt\",\"change\":\"changed\",\"old_size\":16,"
           "\"new_size\":4}\n{\"list\":\"orig" +
           json_sep +
           "data.bcl\",\"name\":\"d.txt\",\"change\":\"removed\","
           "\"old_size\":3,\"new_size\":0}\n"},
      {{"diff", "orig/data.bcl", "mod/data.bcl"}, 1, differences},
      {{"diff", "orig", "nowhere"}, 2, ""},
  };
  for (Language language : kBoth) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args[1] + " " + c.args.back() + " " + std::string(code(language)));
      RunResult run = bcdtool(c.args, made.box.work(), speaking(language));
      EXPECT_EQ(run.status, c.status) << printed(run);
      // Windows ends the lines its own way; the statuses are the same.
      if (c.status != 2 && !runs_windows_build()) {
        EXPECT_EQ(run.out, render(c.out, language));
      }
    }
  }
}

TEST(ListHash, EachMemberHashedFromItsArchiveOnlyWhenAsked) {
  Sandbox box;
  box.lay_out(box.source(), {file("data.bcl", kHeader + "data.bcd\r\n" + rec("a", 0, 3) +
                                                  rec("b", 3, 0) + rec("c", 1, 9)),
                             file("data.bcd", "abcd")});
  RunResult text = bcdtool({"list", "--hash", "../src"}, box.work());
  EXPECT_EQ(text.status, 2) << "c lies past the archive's end";
  EXPECT_NE(text.out.find("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad a"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 b"),
            std::string::npos)
      << text.out;
  RunResult json = bcdtool({"list", "--json", "--hash", "../src/data.bcl"}, box.work());
  EXPECT_NE(json.out.find("\"name\":\"a\",\"offset\":0,\"size\":3,\"sha256\":\"ba7816bf"),
            std::string::npos)
      << json.out;
  // Without --hash only the list is read: a missing archive is no failure.
  fs::remove(box.source() / "data.bcd");
  EXPECT_EQ(bcdtool({"list", "../src"}, box.work()).status, 0);
  EXPECT_EQ(bcdtool({"list", "--hash", "../src"}, box.work()).status, 2);
}

// An apply, and an undo, killed at each system call of each kind in turn,
// then recover: the game holds exactly ORIGINAL or MODIFIED (beside the
// apply's kept files), and the same command run again takes it from there.
struct KilledRun {
  std::string verb;
  std::string game;  // of patch_games()
};

class PatchKilled : public ::testing::TestWithParam<KilledRun> {};

TEST_P(PatchKilled, RecoverLeavesTheOldOrTheNewGameWhole) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  const std::string verb = GetParam().verb;
  const std::vector<std::string> args = {"patch", verb, "p.bcdpatch", "game"};
  auto prepared = [&](MadePatch& made) {
    make_patch(made, GetParam().game);
    if (verb == "undo") {
      ASSERT_EQ(bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work()).status, 0);
    }
  };
  std::map<std::string, int> calls;
  {
    MadePatch made;
    prepared(made);
    fs::path counts = made.box.root() / "counts";
    RunResult run = bcdtool(
        args, made.box.work(),
        {std::string("LD_PRELOAD=") + CALL_FAULTS_PATH, "BCD_CALL_COUNTS=" + counts.string()});
    ASSERT_EQ(run.status, 0) << printed(run);
    std::ifstream in(counts);
    std::string kind;
    int n = 0;
    while (in >> kind >> n) calls[kind] = n;
  }
  int saw_old = 0, saw_new = 0;
  for (const auto& [kind, last] : calls) {
    for (int n = 1; n <= last; ++n) {
      SCOPED_TRACE("killed at " + kind + " " + std::to_string(n));
      MadePatch made;
      prepared(made);
      RunResult killed = bcdtool(args, made.box.work(),
                                 {std::string("LD_PRELOAD=") + CALL_FAULTS_PATH,
                                  "BCD_KILL_AT=" + kind + ":" + std::to_string(n)});
      EXPECT_EQ(killed.status, -1) << printed(killed);
      RunResult recover = bcdtool({"recover", "game"}, made.box.work());
      EXPECT_EQ(recover.status, 0) << printed(recover);
      Tree after = visible(read_tree(made.game()));
      bool is_old = after == made.original;
      bool is_new = after == made.modified;
      EXPECT_TRUE(is_old || is_new) << printed(recover);
      saw_old += is_old;
      saw_new += is_new;
      EXPECT_EQ(bcdtool({"test", "game"}, made.box.work()).status, 0);
      bool kept_files = read_tree(made.game()) != visible(read_tree(made.game()));
      RunResult again = bcdtool(args, made.box.work());
      // An undo killed once its work was done leaves nothing to undo.
      EXPECT_EQ(again.status, verb == "undo" && is_old && !kept_files ? 2 : 0) << printed(again);
      Tree done = read_tree(made.game());
      if (verb == "apply") {
        EXPECT_EQ(visible(done), made.modified);
      } else {
        EXPECT_EQ(done, made.original) << "nothing the apply kept stays";
      }
    }
  }
  EXPECT_GT(saw_old, 0);
  EXPECT_GT(saw_new, 0);
}

// The second pair makes folders the game lacks, and an undo removes them
// with the files the patch added.
INSTANTIATE_TEST_SUITE_P(Steps, PatchKilled,
                         ::testing::Values(KilledRun{"apply", "ChangedAndAdded"},
                                           KilledRun{"undo", "ChangedAndAdded"},
                                           KilledRun{"apply", "NewListInANewFolder"},
                                           KilledRun{"undo", "NewListInANewFolder"}),
                         [](const auto& info) { return info.param.verb + info.param.game; });

// An apply that meets a game file it cannot replace, a disk without room, or
// a disk that fills on the way: refused or undone with the game byte for byte
// as it was (no journal, no file of the change left), and the same patch
// applies once the trouble is gone.
TEST(PatchApply, HeldFileFailedStepOrFullDiskLeavesTheGameAsItWas) {
  struct Trouble {
    std::string name;
    std::vector<std::string> environment;
    std::string told;
    const char* held = nullptr;  // a game file that cannot be replaced
  };
  const std::string shim = std::string("LD_PRELOAD=") + CALL_FAULTS_PATH;
  std::vector<Trouble> troubles = {
      {"ListHeld", {}, "ファイルに書き込めませんでした", "data.bcl"},
      {"ArchiveHeld", {}, "ファイルに書き込めませんでした", "data/data.bcd"},
      {"NoRoomBefore", {shim, "BCD_FREE_BYTES=100"}, "ディスクの空き容量が足りません"},
      {"FillsAtTheFirstWrite", {shim, "BCD_DISK_FULL_AT=1"}, "ファイルに書き込めませんでした"},
      {"FillsAtTheList", {shim, "BCD_DISK_FULL_AT=4"}, "ファイルに書き込めませんでした"},
  };
  // Each rename or link of the change failing in turn (journal, kept
  // files, new files in place).
  for (int move = 1; move <= 5; ++move) {
    troubles.push_back({"Move" + std::to_string(move),
                        {shim, "BCD_FAIL_MOVES=" + std::to_string(move)},
                        "ファイルに書き込めませんでした"});
  }
  for (const Trouble& trouble : troubles) {
    SCOPED_TRACE(trouble.name);
    // The call shim reaches only the Linux programs.
    if (!trouble.environment.empty() && runs_windows_build()) continue;
    MadePatch made;
    make_patch(made);
    std::unique_ptr<ImmutableFile> held;
    if (trouble.held) {
      held = std::make_unique<ImmutableFile>(made.game() / trouble.held);
      if (!held->available()) continue;  // no immutable mark on this file system
    }
    RunResult apply =
        bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work(), trouble.environment);
    EXPECT_EQ(apply.status, 2) << printed(apply);
    EXPECT_TRUE(says(apply, trouble.told)) << printed(apply);
    EXPECT_EQ(read_tree(made.game()), made.original) << printed(apply);
    held.reset();
    RunResult again = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work());
    EXPECT_EQ(again.status, 0) << printed(again);
    EXPECT_EQ(visible(read_tree(made.game())), made.modified);
  }
}

// A disk that fills, or a rename that fails, on the way through an apply
// that makes folders or through an undo: the game is left exactly as the
// run found it (the folders made removed again, no journal), and the same
// command goes through once the trouble is gone.
TEST(PatchApplyAndUndo, FullDiskOrFailedStepLeavesTheGameAsTheRunFoundIt) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  const std::string shim = std::string("LD_PRELOAD=") + CALL_FAULTS_PATH;
  std::vector<std::vector<std::string>> troubles = {{shim, "BCD_DISK_FULL_AT=1"},
                                                    {shim, "BCD_DISK_FULL_AT=3"}};
  for (int move = 1; move <= 6; ++move) {
    troubles.push_back({shim, "BCD_FAIL_MOVES=" + std::to_string(move)});
  }
  int met = 0;
  for (const std::string game : {"ChangedAndAdded", "NewListInANewFolder"}) {
    for (const char* verb : {"apply", "undo"}) {
      for (const std::vector<std::string>& trouble : troubles) {
        SCOPED_TRACE(game + " " + verb + " " + trouble.back());
        MadePatch made;
        make_patch(made, game);
        if (std::string(verb) == "undo") {
          ASSERT_EQ(bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.box.work()).status, 0);
        }
        const Tree before = read_tree(made.game());
        RunResult run = bcdtool({"patch", verb, "p.bcdpatch", "game"}, made.box.work(), trouble);
        if (run.status == 0) continue;  // fewer steps of that kind than the trouble's number
        ++met;
        EXPECT_EQ(run.status, 2) << printed(run);
        EXPECT_EQ(read_tree(made.game()), before) << printed(run);
        RunResult again = bcdtool({"patch", verb, "p.bcdpatch", "game"}, made.box.work());
        EXPECT_EQ(again.status, 0) << printed(again);
        if (std::string(verb) == "undo") {
          EXPECT_EQ(read_tree(made.game()), made.original);
        }
      }
    }
  }
  EXPECT_GE(met, 20) << "most troubles meet a step";
}

// A translator's folder of changed files, laid out as extract writes them:
// the patch it makes turns the game into what `bcdtool pack -l LIST --add`
// of that folder makes; a member without a file keeps its bytes, a list
// without a folder is left alone.
struct ChangedFiles {
  Sandbox box;
  fs::path work() const { return box.work(); }
};

void lay_out_shipped(ChangedFiles& made) {
  const std::string picture = noise(5000, 7);
  std::vector<Node> nodes = game("orig", "data.bcl", "data\\data.bcd", "data/data.bcd",
                                 {{"a.txt", "AAAA"}, {"scr\\b.txt", "BBBBBB"}, {"c.bmp", picture}});
  std::vector<Node> voice = game("orig", "voice.bcl", "voice.bcd", "voice.bcd", {{"v.ogg", "VVV"}});
  nodes.insert(nodes.end(), voice.begin(), voice.end());
  made.box.lay_out(made.work(), nodes);
}

TEST(PatchFromChangedFiles, PatchMakesWhatPackMakesKeepsMissingMembersAndUndoes) {
  ChangedFiles made;
  lay_out_shipped(made);
  made.box.lay_out(made.work(), {file("mod/data/scr/b.txt", "BBBBBB, translated"),
                                 file("mod/data/new/d.txt", "added")});
  fs::copy(made.work() / "orig", made.work() / "game", fs::copy_options::recursive);
  const Tree original = read_tree(made.work() / "game");
  const Tree changed = read_tree(made.work() / "mod");

  RunResult create = bcdtool({"patch", "create", "-o", "p.bcdpatch", "orig", "mod"}, made.work());
  ASSERT_EQ(create.status, 0) << printed(create);
  EXPECT_TRUE(says(create, "リスト [1] : 変更 [1] : 追加 [1] : 削除 [0]")) << printed(create);
  // The packs it ran left nothing behind, and said nothing of their own.
  EXPECT_EQ(read_tree(made.work() / "mod"), changed);
  for (const auto& [path, bytes] : read_tree(made.work())) {
    EXPECT_NE(path[0], '.') << path;
  }
  EXPECT_FALSE(says(create, ".bcdnew")) << printed(create);

  RunResult pack =
      bcdtool({"pack", "--add", "-l", "orig/data.bcl", "-o", "packed", "mod/data"}, made.work());
  ASSERT_EQ(pack.status, 0) << printed(pack);
  RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.work());
  ASSERT_EQ(apply.status, 0) << printed(apply);
  Tree patched = visible(read_tree(made.work() / "game"));
  Tree packed = read_tree(made.work() / "packed");
  EXPECT_EQ(patched["data.bcl"], packed["data.bcl"]);
  EXPECT_EQ(patched["data/data.bcd"], packed["data/data.bcd"]);
  EXPECT_EQ(patched["voice.bcl"], original.at("voice.bcl"));
  EXPECT_EQ(patched["voice.bcd"], original.at("voice.bcd"));
  RunResult listed = bcdtool({"list", "game/data.bcl"}, made.work());
  for (const std::string& member : std::vector<std::string>{"a.txt", "scr" + sep() + "b.txt",
                                                            "c.bmp", "new" + sep() + "d.txt"}) {
    EXPECT_TRUE(says(listed, member)) << printed(listed);
  }

  ASSERT_EQ(bcdtool({"patch", "undo", "p.bcdpatch", "game"}, made.work()).status, 0);
  EXPECT_EQ(read_tree(made.work() / "game"), original);
}

TEST(PatchFromChangedFiles, TextGoesBackToShiftJisAndWhatItCannotHoldIsNamed) {
  ChangedFiles made;
  made.box.lay_out(made.work(), game("orig", "data.bcl", "data.bcd", "data.bcd",
                                     {{"s.txt", "ABC\r\nDEF\r\n"}, {"x.bin", "xyz"}}));
  fs::copy(made.work() / "orig", made.work() / "game", fs::copy_options::recursive);
  made.box.lay_out(made.work(), {file("mod/data/s.txt", "ABC\r\n\xF0\x9F\x98\x80\r\n")});
  RunResult refused =
      bcdtool({"patch", "create", "-t", "-o", "p.bcdpatch", "orig", "mod"}, made.work());
  EXPECT_EQ(refused.status, 2) << printed(refused);
  EXPECT_TRUE(says(refused, "Shift_JIS にない文字です")) << printed(refused);
  EXPECT_TRUE(says(refused, "s.txt] 2 行 1 文字目")) << printed(refused);
  EXPECT_FALSE(fs::exists(made.work() / "p.bcdpatch"));

  made.box.lay_out(made.work(), {file("mod/data/s.txt", "ABC\r\nあい\r\n")});
  RunResult create =
      bcdtool({"patch", "create", "--text", "-o", "p.bcdpatch", "orig", "mod"}, made.work());
  ASSERT_EQ(create.status, 0) << printed(create);
  ASSERT_EQ(bcdtool({"patch", "apply", "p.bcdpatch", "game"}, made.work()).status, 0);
  EXPECT_EQ(read_tree(made.work() / "game")["data.bcd"], "ABC\r\n" + sjis("あい") + "\r\nxyz");
}

// A run killed while making a patch from changed files leaves its hidden
// staging folder behind: the next run that stages beside it clears it, but
// neither one that a run at work holds nor anything else of a like name.
TEST(PatchFromChangedFiles, NextCreateClearsWhatAKilledOneStaged) {
  ChangedFiles made;
  lay_out_shipped(made);
  const std::string left = ".bcdstage-0123456789ab";
  const std::string in_use = ".bcdstage-ba9876543210";
  made.box.lay_out(made.work(), {file("mod/data/a.txt", "changed"),
                                 file(left + "/game/data.bcl", "written when killed"),
                                 file(left + "/game/data/data.bcd", "partly written"),
                                 file(in_use + "/game/data.bcl", "being written"),
                                 file(".bcdstage-notes.txt", "a file, not a staging folder"),
                                 file(".bcdstaged/keep.txt", "a folder of another name")});
  bcd::platform::FolderLock lock;
  // The Windows build holds folders by a lock of its own kind.
  bool held = !runs_windows_build() &&
              lock.take((made.work() / in_use).string()) == bcd::platform::LockResult::held;
  RunResult create = bcdtool({"patch", "create", "-o", "p.bcdpatch", "orig", "mod"}, made.work());
  ASSERT_EQ(create.status, 0) << printed(create);
  EXPECT_FALSE(fs::exists(made.work() / left));
  EXPECT_EQ(fs::exists(made.work() / in_use / "game/data.bcl"), held);
  EXPECT_TRUE(fs::exists(made.work() / ".bcdstage-notes.txt"));
  EXPECT_TRUE(fs::exists(made.work() / ".bcdstaged/keep.txt"));
  // Its own staging folder went with the run.
  for (const fs::directory_entry& entry : fs::directory_iterator(made.work())) {
    std::string name = entry.path().filename().string();
    if (name != in_use && entry.is_directory()) {
      EXPECT_NE(name.rfind(".bcdstage-", 0), 0u) << name;
    }
  }
  // Killed with its output inside the folder of changed files, a run left
  // its staging folder there: the next run clears it, and never takes it for
  // a folder of changed files.
  made.box.lay_out(made.work(), {file("mod/" + left + "/game/data.bcl", "written when killed")});
  create = bcdtool({"patch", "create", "-o", "mod/q.bcdpatch", "orig", "mod"}, made.work());
  ASSERT_EQ(create.status, 0) << printed(create);
  EXPECT_FALSE(fs::exists(made.work() / "mod" / left));
  EXPECT_TRUE(fs::exists(made.work() / "mod" / "q.bcdpatch"));
}

// --text converts files of a folder of changed files: with a packed game
// (a folder, or one of its list files) there is nothing it would convert,
// and it is refused rather than silently dropped.
TEST(PatchFromChangedFiles, TextWithAPackedGameIsRefused) {
  for (const std::string modified : {"mod", "mod/data.bcl"}) {
    SCOPED_TRACE(modified);
    ChangedFiles made;
    made.box.lay_out(made.work(),
                     game("orig", "data.bcl", "data.bcd", "data.bcd", {{"s.txt", "A"}}));
    made.box.lay_out(made.work(),
                     game("mod", "data.bcl", "data.bcd", "data.bcd", {{"s.txt", "B"}}));
    std::string orig = modified == "mod" ? "orig" : "orig/data.bcl";
    RunResult run =
        bcdtool({"patch", "create", "-t", "-o", "p.bcdpatch", orig, modified}, made.work());
    EXPECT_EQ(run.status, 2) << printed(run);
    EXPECT_TRUE(says(run, "--text は変更したファイルのフォルダにだけ使えます")) << printed(run);
    EXPECT_FALSE(fs::exists(made.work() / "p.bcdpatch"));
    EXPECT_EQ(bcdtool({"patch", "create", "-o", "p.bcdpatch", orig, modified}, made.work()).status,
              0);
  }
}

TEST(PatchFromChangedFiles, FolderNoListOwnsIsRefusedWithNothingWritten) {
  struct Case {
    std::string name;
    std::vector<Node> modified;
    std::string told;
    std::string out = "p.bcdpatch";
  };
  const std::vector<Case> cases = {
      // Written among the changed files, the patch would be one of them.
      {"PatchInAFolderOfChangedFiles",
       {file("mod/data/a.txt", "changed")},
       // The folder as the user spelled it.
       "出力先が入力フォルダです [mod/data]",
       "mod/data/p.bcdpatch"},
      {"StrayFolder",
       {file("mod/data/a.txt", "changed"), file("mod/date/a.txt", "typo")},
       "元のゲームのどのアーカイブのフォルダでもありません [mod" + sep() + "date]"},
      {"StrayFile",
       {file("mod/readme.txt", "notes")},
       "元のゲームのどのアーカイブのフォルダでもありません [mod" + sep() + "readme.txt]"},
      // Two lists over one archive extract into one folder: a file there
      // could be a member of either.
      {"FolderOfTwoLists", {file("mod/voice/v.ogg", "changed")}, "複数のリストのフォルダです"},
      {"Empty", {dir("mod")}, "違いがないためパッチを作成しませんでした"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangedFiles made;
    lay_out_shipped(made);
    made.box.lay_out(made.work(),
                     {file("orig/omake.bcl", kHeader + "voice.bcd\r\n" + rec("o.ogg", 0, 2))});
    made.box.lay_out(made.work(), c.modified);
    const Tree before = read_tree(made.work());
    RunResult run = bcdtool({"patch", "create", "-o", c.out, "orig", "mod"}, made.work());
    EXPECT_EQ(run.status, 2) << printed(run);
    EXPECT_TRUE(says(run, c.told)) << printed(run);
    EXPECT_EQ(read_tree(made.work()), before);
  }
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// A game as lists of members over archives, written as a pack writes it:
// each archive's members back to back in the order its first list names
// them; a second list over one archive names some of the same members.
struct RandomList {
  std::string name;
  std::size_t archive;
  std::vector<std::string> members;  // keys into the archive's members
};

struct RandomGame {
  std::vector<std::string> archive_paths;                    // relative to the game, with '/'
  std::vector<std::map<std::string, std::string>> archives;  // member name -> bytes
  std::vector<RandomList> lists;
};

std::vector<Node> lay_out_game(const std::string& root, const RandomGame& game) {
  std::vector<Node> nodes;
  std::vector<std::map<std::string, std::size_t>> offsets(game.archives.size());
  for (std::size_t a = 0; a < game.archives.size(); ++a) {
    std::string bytes;
    for (const auto& [name, content] : game.archives[a]) {
      offsets[a][name] = bytes.size();
      bytes += content;
    }
    nodes.push_back(file(root + "/" + game.archive_paths[a], bytes));
  }
  for (const RandomList& list : game.lists) {
    std::string archive_name = game.archive_paths[list.archive];
    for (char& c : archive_name) {
      if (c == '/') c = '\\';
    }
    std::string text = kHeader + archive_name + "\r\n";
    for (const std::string& member : list.members) {
      text +=
          rec(member, offsets[list.archive][member], game.archives[list.archive].at(member).size());
    }
    nodes.push_back(file(root + "/" + list.name, text));
  }
  return nodes;
}

class Random {
 public:
  explicit Random(unsigned seed) : state_(seed * 2654435761u + 1) {}
  unsigned next(unsigned below) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>(state_ >> 33) % below;
  }
  std::string bytes(std::size_t size) {
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(next(256));
    return out;
  }

 private:
  unsigned long long state_;
};

RandomGame random_game(Random& random) {
  RandomGame game;
  const char* folders[] = {"", "data/", "bg/"};
  std::size_t archives = 1 + random.next(2);
  for (std::size_t a = 0; a < archives; ++a) {
    game.archive_paths.push_back(std::string(folders[random.next(3)]) + "arc" + std::to_string(a) +
                                 ".bcd");
    std::map<std::string, std::string> members;
    std::size_t count = 2 + random.next(6);
    for (std::size_t m = 0; m < count; ++m) {
      std::string name = (random.next(2) ? "scr\\" : "") + std::string("m") + std::to_string(m) +
                         (random.next(2) ? ".txt" : ".bmp");
      members[name] = random.bytes(random.next(3) == 0 ? 0 : 1 + random.next(3000));
    }
    game.archives.push_back(members);
    RandomList list{"list" + std::to_string(a) + ".bcl", a, {}};
    for (const auto& [name, bytes] : members) list.members.push_back(name);
    game.lists.push_back(list);
    if (random.next(2)) {
      // A bonus list over the same archive, naming some of its members.
      RandomList bonus{"omake" + std::to_string(a) + ".bcl", a, {}};
      for (const auto& [name, bytes] : members) {
        if (random.next(2)) bonus.members.push_back(name);
      }
      if (!bonus.members.empty()) game.lists.push_back(bonus);
    }
  }
  return game;
}

// Edits, removals and additions, as a translator's pack makes them.
RandomGame edited(RandomGame game, Random& random) {
  bool changed = false;
  while (!changed) {
    for (std::size_t a = 0; a < game.archives.size(); ++a) {
      std::map<std::string, std::string>& members = game.archives[a];
      std::vector<std::string> names;
      for (const auto& [name, bytes] : members) names.push_back(name);
      for (const std::string& name : names) {
        unsigned what = random.next(8);
        if (what == 0) {
          members[name] = random.bytes(1 + random.next(2000));
          changed = true;
        } else if (what == 1 && members.size() > 1) {
          members.erase(name);
          for (RandomList& list : game.lists) {
            std::erase(list.members, name);
          }
          changed = true;
        }
      }
      if (random.next(3) == 0) {
        std::string name = "added" + std::to_string(random.next(1000)) + ".txt";
        if (members.emplace(name, random.bytes(1 + random.next(500))).second) {
          for (RandomList& list : game.lists) {
            if (list.archive == a) {
              list.members.push_back(name);
              break;
            }
          }
          changed = true;
        }
      }
    }
  }
  // A list left empty by the removals keeps one member.
  for (RandomList& list : game.lists) {
    if (list.members.empty()) list.members.push_back(game.archives[list.archive].begin()->first);
  }
  return game;
}

TEST(PatchProperty, RandomGamesAndEditsApplyRefuseRepeatAndUndo) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Random random(seed);
    RandomGame original = random_game(random);
    RandomGame modified = edited(original, random);
    Sandbox box;
    box.lay_out(box.work(), lay_out_game("orig", original));
    box.lay_out(box.work(), lay_out_game("mod", modified));
    const Tree old_set = read_tree(box.work() / "orig");
    const Tree new_set = read_tree(box.work() / "mod");
    if (old_set == new_set) continue;  // the edits cancelled out
    RunResult create = bcdtool({"patch", "create", "-o", "p.bcdpatch", "orig", "mod"}, box.work());
    ASSERT_EQ(create.status, 0) << printed(create);

    fs::copy(box.work() / "orig", box.work() / "game", fs::copy_options::recursive);
    RunResult apply = bcdtool({"patch", "apply", "p.bcdpatch", "game"}, box.work());
    ASSERT_EQ(apply.status, 0) << printed(apply);
    EXPECT_EQ(visible(read_tree(box.work() / "game")), new_set);
    Tree applied = read_tree(box.work() / "game");
    EXPECT_EQ(bcdtool({"patch", "apply", "p.bcdpatch", "game"}, box.work()).status, 0);
    EXPECT_EQ(read_tree(box.work() / "game"), applied);
    RunResult undo = bcdtool({"patch", "undo", "p.bcdpatch", "game"}, box.work());
    EXPECT_EQ(undo.status, 0) << printed(undo);
    EXPECT_EQ(read_tree(box.work() / "game"), old_set);

    // Another edition: one byte of one non-empty member of the original differs.
    RandomGame other = original;
    std::size_t a = random.next(static_cast<unsigned>(other.archives.size()));
    for (auto& [name, bytes] : other.archives[a]) {
      if (bytes.empty()) continue;
      bytes[0] = static_cast<char>(bytes[0] ^ 0x20);
      bool recorded = false;
      for (const RandomList& list : other.lists) {
        recorded = recorded || (list.archive == a &&
                                std::count(list.members.begin(), list.members.end(), name) > 0);
      }
      box.lay_out(box.work(), lay_out_game("other", other));
      Tree before = read_tree(box.work() / "other");
      RunResult refused = bcdtool({"patch", "apply", "p.bcdpatch", "other"}, box.work());
      // Refused, naming the member, unless no list of that archive is in the
      // patch: then the member is no part of the edition it checks.
      if (refused.status == 2) {
        std::string shown = name;
        for (char& c : shown) {
          if (c == '\\') c = sep()[0];
        }
        EXPECT_TRUE(says(refused, render(said_head("kPatchWrongBytes"), Language::ja)) &&
                    says(refused, shown))
            << printed(refused);
        EXPECT_TRUE(recorded);
        EXPECT_EQ(read_tree(box.work() / "other"), before);
      } else {
        EXPECT_EQ(refused.status, 0) << printed(refused);
        RunResult show = bcdtool({"patch", "show", "--json", "p.bcdpatch"}, box.work());
        for (const RandomList& list : other.lists) {
          if (list.archive != a) continue;
          EXPECT_EQ(show.out.find("\"" + list.name + "\""), std::string::npos) << show.out;
        }
      }
      break;
    }
  }
}

}  // namespace
}  // namespace e2e
