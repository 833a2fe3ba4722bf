// A pack over a game whose archive other list files read too: both bcdpack
// and `bcdtool pack` rewrite those lists in the same change, each record
// reading the same bytes as before, and refuse what cannot be placed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

using Tree = std::map<std::string, std::string>;

const std::string kHeader = "[BinaryCombineData]\r\n";

std::string rec(const std::string& name, const std::string& offset, const std::string& size) {
  return "[" + name + "]\r\n" + offset + "\r\n" + size + "\r\n";
}

// data.bcl reads a, b and c; the last three bytes only omake.bcl reads.
const std::string kArchive = "AAAABBBBCCXYZ";
const std::string kData = kHeader + "data.bcd\r\n" + rec("a.txt", "0", "4") +
                          rec("b.txt", "4", "4") + rec("c.txt", "8", "2");

std::vector<Node> game(const std::string& omake_records) {
  return {file("work/g/data.bcl", kData), file("work/g/data.bcd", kArchive),
          file("work/g/omake.bcl", kHeader + "data.bcd\r\n" + omake_records),
          // Another archive's list: no business of this pack.
          file("work/g/other.bcl", kHeader + "other.bcd\r\n" + rec("o", "0", "2")),
          file("work/g/other.bcd", "OO"), file("work/w/data/a.txt", "NEWNEW")};
}

RunResult run(Tool tool, std::vector<std::string> args, const fs::path& cwd) {
  if (tool == Tool::tool) args.insert(args.begin(), "pack");
  return run_tool(args, cwd, {.tool = tool});
}

const std::vector<std::string> kPack = {"-f", "-o", "g", "-l", "g/data.bcl", "w/data"};

std::vector<std::string> dry(std::vector<std::string> args) {
  args.insert(args.begin(), "-n");
  return args;
}

// What bcdtool extracts from one list file of the game.
Tree extracted(const Sandbox& box, const std::string& list, const std::string& into) {
  RunResult r =
      run_tool({"extract", "-q", "-o", into, "g/" + list}, box.work(), {.tool = Tool::tool});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  return read_tree(box.work() / into);
}

class GamePack : public ::testing::TestWithParam<Tool> {};

// Records at a packed record's bytes, inside an unchanged member, and in
// bytes no packed record keeps (overlapping each other) all read what they
// read before; a comment and an empty record of the other list stay.
TEST_P(GamePack, OtherListOfTheArchiveReadsTheSameBytes) {
  Sandbox box;
  const std::string omake = "; bonus\r\n" + rec("b.txt", "4", "4") + rec("part", "5", "2") +
                            rec("x", "10", "3") + rec("y", "11", "2") + rec("e", "99", "0");
  box.lay_out(box.root(), game(omake));
  Tree before = extracted(box, "omake.bcl", "before");

  RunResult plan = run(GetParam(), dry(kPack), box.work());
  EXPECT_EQ(plan.status, 0) << plan.out << plan.err;
  std::string shown = GetParam() == Tool::tool ? std::string(" 書き換える他のリスト [g")
                                               : console_text(" 書き換える他のリスト [g");
  EXPECT_NE(plan.out.find(shown), std::string::npos) << plan.out;
  EXPECT_NE(plan.out.find("omake.bcl]"), std::string::npos) << plan.out;
  EXPECT_EQ(plan.out.find("other.bcl"), std::string::npos) << plan.out;

  RunResult packed = run(GetParam(), kPack, box.work());
  ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  Tree game_now = read_tree(box.work() / "g");
  EXPECT_EQ(game_now["data.bcd"], "NEWNEWBBBBCCXYZ");
  EXPECT_EQ(game_now["omake.bcl"], kHeader + "data.bcd\r\n; bonus\r\n" + rec("b.txt", "6", "4") +
                                       rec("part", "7", "2") + rec("x", "12", "3") +
                                       rec("y", "13", "2") + rec("e", "0", "0"));
  EXPECT_EQ(game_now["omake.bcl.orig"], kHeader + "data.bcd\r\n" + omake);
  EXPECT_EQ(game_now["other.bcl"], kHeader + "other.bcd\r\n" + rec("o", "0", "2"));
  EXPECT_EQ(game_now.count("other.bcl.orig"), 0u);
  EXPECT_EQ(extracted(box, "omake.bcl", "after"), before);
  Tree data = extracted(box, "data.bcl", "data");
  EXPECT_EQ(data["data/a.txt"], "NEWNEW");
  EXPECT_EQ(data["data/b.txt"], "BBBB");
  RunResult test = run_tool({"test", "g"}, box.work(), {.tool = Tool::tool});
  EXPECT_EQ(test.status, 0) << test.out << test.err;
}

// The same bytes as a changed record: the bonus list shows the edit too.
TEST_P(GamePack, RecordAtAChangedRecordsBytesFollowsIt) {
  Sandbox box;
  box.lay_out(box.root(), game(rec("a-too.txt", "0", "4")));
  RunResult packed = run(GetParam(), kPack, box.work());
  ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  EXPECT_EQ(read_tree(box.work() / "g")["omake.bcl"],
            kHeader + "data.bcd\r\n" + rec("a-too.txt", "0", "6"));
  EXPECT_EQ(extracted(box, "omake.bcl", "after")["data/a-too.txt"], "NEWNEW");
}

struct Unplaceable {
  std::string name;
  std::string omake_records;
  std::string record;  // the one named
};

void PrintTo(const Unplaceable& c, std::ostream* os) {
  *os << c.name;
}

class GamePackRefusal : public ::testing::TestWithParam<std::tuple<Tool, Unplaceable>> {};

// A record that has no place in the new archive: the run, dry or real,
// names the list and the record and writes nothing.
TEST_P(GamePackRefusal, NamesTheRecordAndWritesNothing) {
  const auto& [tool, c] = GetParam();
  Sandbox box;
  box.lay_out(box.root(), game(c.omake_records));
  std::string before = fingerprint(box.root());
  for (const auto& args : {dry(kPack), kPack}) {
    RunResult r = run(tool, args, box.work());
    EXPECT_EQ(r.status, 2);
    std::string message = "他のリストのエントリを新しいアーカイブに置けません [g";
    std::string said = tool == Tool::tool ? r.err : r.out;
    EXPECT_NE(said.find(tool == Tool::tool ? message : console_text(message)), std::string::npos)
        << said;
    EXPECT_NE(said.find("omake.bcl] [" + c.record + "]"), std::string::npos) << said;
    EXPECT_EQ(fingerprint(box.root()), before);
  }
}

// A list naming the archive by another of its names: after the change a
// hard link keeps the old bytes and a symbolic link reads the new ones, so
// neither rewriting that list nor leaving it is sure to keep its bytes.
TEST_P(GamePack, OtherListReachingTheArchiveByAnotherNameIsRefused) {
  if (runs_windows_build()) GTEST_SKIP() << "links made by the Linux test";
  for (bool hard : {true, false}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    std::vector<Node> nodes = game("");
    nodes[2] = file("work/g/omake.bcl", kHeader + "alt.bcd\r\n" + rec("b.txt", "4", "4"));
    nodes.push_back(hard ? hardlink("work/g/alt.bcd", "work/g/data.bcd")
                         : symlink("work/g/alt.bcd", "data.bcd"));
    Sandbox box;
    box.lay_out(box.root(), nodes);
    std::string before = fingerprint(box.root());
    for (const auto& args : {dry(kPack), kPack}) {
      RunResult r = run(GetParam(), args, box.work());
      EXPECT_EQ(r.status, 2);
      std::string message = "リンクや通常でないファイルは置き換えません [g";
      std::string said = GetParam() == Tool::tool ? r.err : r.out;
      EXPECT_NE(said.find(GetParam() == Tool::tool ? message : console_text(message)),
                std::string::npos)
          << said;
      EXPECT_NE(said.find("alt.bcd]"), std::string::npos) << said;
      EXPECT_EQ(fingerprint(box.root()), before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GamePackRefusal,
    ::testing::Combine(
        ::testing::Values(Tool::pack, Tool::tool),
        ::testing::Values(Unplaceable{"InsideAChangedMember", rec("mid", "1", "2"), "mid"},
                          Unplaceable{"AcrossTwoMembers",
                                      rec("b.txt", "4", "4") + rec("across", "6", "4"), "across"},
                          Unplaceable{"FromAMemberIntoCarriedBytes", rec("tail", "9", "3"), "tail"},
                          Unplaceable{"PastTheArchivesEnd", rec("x", "10", "9"), "x"})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == Tool::tool ? "Tool" : "Pack") +
             std::get<1>(info.param).name;
    });

INSTANTIATE_TEST_SUITE_P(Tools, GamePack, ::testing::Values(Tool::pack, Tool::tool),
                         [](const auto& info) {
                           return std::string(info.param == Tool::tool ? "Tool" : "Pack");
                         });

}  // namespace
}  // namespace e2e
