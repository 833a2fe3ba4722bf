// A pack over a game killed at each step in turn (the fault shim raises
// SIGKILL at the Nth call of one kind), then bcdtool recover: the game must
// hold exactly its old set or its new set of files, nothing hidden beside
// them, and every run in between must tell the user what to do.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fault_injection.h"
#include "harness.h"
#include "platform/folder_lock.h"

namespace e2e {
namespace {

using Tree = std::map<std::string, std::string>;

const std::string kHeader = "[BinaryCombineData]\r\n";
const std::string kRecoverHint = "bcdtool recover";
const std::string kNothingToDo = "中断された変更はありません";

std::string rec(const std::string& name, const std::string& offset, const std::string& size) {
  return "[" + name + "]\r\n" + offset + "\r\n" + size + "\r\n";
}

RunResult bcdtool(const std::vector<std::string>& args, const fs::path& cwd,
                  std::vector<std::string> environment = {}) {
  return run_tool(args, cwd, {.tool = Tool::tool, .environment = std::move(environment)});
}

std::string said(const RunResult& run) {
  return run.out + run.err;
}

bool says(const RunResult& run, const std::string& utf8) {
  return said(run).find(utf8) != std::string::npos;
}

// A game in src/, the edited files in work/ed, and the pack over the game
// (run in work/). Another game shape is one more line of the table: a pack
// that rewrites two lists of one archive fits as it is.
struct CrashGame {
  std::string name;
  std::vector<Node> nodes;
  std::vector<std::string> pack_args;
};

std::vector<CrashGame> crash_games() {
  const std::string records = rec("a", "0", "4") + rec("b", "4", "3");
  const std::vector<std::string> args = {"pack", "-f", "-o", "../src", "-l", "../src/data.bcl",
                                         "ed"};
  std::vector<std::string> with_backup = args;
  with_backup.insert(with_backup.begin() + 1, "--backup");
  return {
      {"ArchiveBesideItsList",
       {file("src/data.bcl", kHeader + "data.bcd\r\n" + records), file("src/data.bcd", "AAAABBB"),
        file("work/ed/a", "new!")},
       args},
      {"ArchiveInASubfolder",
       {file("src/data.bcl", kHeader + "data\\b.bcd\r\n" + records),
        file("src/data/b.bcd", "AAAABBB"), file("work/ed/a", "new!")},
       args},
      {"WithBackups",
       {file("src/data.bcl", kHeader + "data.bcd\r\n" + records), file("src/data.bcd", "AAAABBB"),
        file("work/ed/a", "new!")},
       with_backup},
      // A bonus list reading the same archive is rewritten in the same change.
      {"TwoListsOverOneArchive",
       {file("src/data.bcl", kHeader + "data.bcd\r\n" + records),
        file("src/omake.bcl", kHeader + "data.bcd\r\n" + rec("o", "4", "3") + rec("p", "0", "4")),
        file("src/data.bcd", "AAAABBB"), file("work/ed/a", "longer")},
       args},
  };
}

bool hidden(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  return !name.empty() && name[0] == '.';
}

Tree without_hidden(const Tree& tree) {
  Tree out;
  for (const auto& [path, content] : tree) {
    if (!hidden(path)) out[path] = content;
  }
  return out;
}

// How many calls of each kind a clean run of the pack makes.
std::map<std::string, int> count_calls(const CrashGame& game, Tree& new_set) {
  Sandbox box;
  box.lay_out(box.root(), game.nodes);
  fs::path counts = box.root() / "counts";
  RunResult run = bcdtool(
      game.pack_args, box.work(),
      {std::string("LD_PRELOAD=") + CALL_FAULTS_PATH, "BCD_CALL_COUNTS=" + counts.string()});
  EXPECT_EQ(run.status, 0) << said(run);
  new_set = read_tree(box.source());
  std::map<std::string, int> calls;
  std::ifstream in(counts);
  std::string kind;
  int n = 0;
  while (in >> kind >> n) calls[kind] = n;
  return calls;
}

class PackKilled : public ::testing::TestWithParam<CrashGame> {};

TEST_P(PackKilled, RecoverLeavesTheOldOrTheNewSetWhole) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  const CrashGame& game = GetParam();
  Tree old_set;
  {
    Sandbox box;
    box.lay_out(box.root(), game.nodes);
    old_set = read_tree(box.source());
  }
  Tree new_set;
  std::map<std::string, int> calls = count_calls(game, new_set);
  ASSERT_NE(old_set, new_set);
  for (const char* kind : {"rename", "link", "unlink", "sync", "write"}) {
    ASSERT_GT(calls[kind], 0) << kind;
  }
  int saw_old = 0, saw_new = 0;
  for (const auto& [kind, last] : calls) {
    for (int n = 1; n <= last; ++n) {
      SCOPED_TRACE("killed at " + kind + " " + std::to_string(n));
      Sandbox box;
      box.lay_out(box.root(), game.nodes);
      RunResult killed = bcdtool(game.pack_args, box.work(),
                                 {std::string("LD_PRELOAD=") + CALL_FAULTS_PATH,
                                  "BCD_KILL_AT=" + kind + ":" + std::to_string(n)});
      EXPECT_EQ(killed.status, -1) << said(killed);
      Tree left = read_tree(box.source());
      bool journal = left.count(".bcdjournal") > 0;
      RunResult test = bcdtool({"test", "../src"}, box.work());
      if (journal) {
        EXPECT_EQ(test.status, 2) << said(test);
        EXPECT_TRUE(says(test, kRecoverHint)) << said(test);
      } else {
        // Before the journal, or after the change: only new files half
        // written may lie beside a whole set.
        Tree whole = without_hidden(left);
        EXPECT_TRUE(whole == old_set || whole == new_set);
        EXPECT_EQ(test.status, 0) << said(test);
      }
      RunResult recover = bcdtool({"recover", "../src"}, box.work());
      EXPECT_EQ(recover.status, 0) << said(recover);
      Tree after = read_tree(box.source());
      EXPECT_TRUE(after == old_set || after == new_set) << said(recover);
      saw_old += after == old_set;
      saw_new += after == new_set;
      EXPECT_EQ(bcdtool({"test", "../src"}, box.work()).status, 0);
      RunResult again = bcdtool({"recover", "../src"}, box.work());
      EXPECT_EQ(again.status, 0);
      EXPECT_TRUE(says(again, kNothingToDo)) << said(again);
      EXPECT_EQ(read_tree(box.source()), after);
    }
  }
  EXPECT_GT(saw_old, 0);
  EXPECT_GT(saw_new, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, PackKilled, ::testing::ValuesIn(crash_games()),
                         [](const auto& info) { return info.param.name; });

// A game left by a pack killed at `kind` `n`, and the sets before and after.
struct KilledGame {
  Sandbox box;
  Tree old_set;
  Tree new_set;
  std::map<std::string, int> calls;
};

void kill_pack(KilledGame& game, const std::string& kind, int from_last) {
  const CrashGame shape = crash_games().front();
  game.calls = count_calls(shape, game.new_set);
  game.box.lay_out(game.box.root(), shape.nodes);
  game.old_set = read_tree(game.box.source());
  int n = game.calls[kind] - from_last;
  bcdtool(shape.pack_args, game.box.work(),
          {std::string("LD_PRELOAD=") + CALL_FAULTS_PATH,
           "BCD_KILL_AT=" + kind + ":" + std::to_string(n)});
  ASSERT_EQ(read_tree(game.box.source()).count(".bcdjournal"), 1u) << kind << " " << n;
}

// The next pack into the folder settles the interrupted change first, in
// one line, then packs from a whole set: killed as the list was about to
// take its name (undone), and as the journal was about to go (finished).
TEST(Recover, NextPackSettlesTheChangeFirst) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  const struct {
    std::string kind;
    std::string said;
  } steps[] = {{"rename", "中断された変更を元に戻しました [../src]"},
               {"unlink", "中断された変更を完了しました [../src]"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.kind);
    KilledGame game;
    kill_pack(game, step.kind, 0);
    RunResult dry = bcdtool({"pack", "-n", "-f", "-o", "../src", "-l", "../src/data.bcl", "ed"},
                            game.box.work());
    EXPECT_EQ(dry.status, 2) << said(dry);
    EXPECT_TRUE(says(dry, kRecoverHint)) << said(dry);
    RunResult run = bcdtool(crash_games().front().pack_args, game.box.work());
    EXPECT_EQ(run.status, 0) << said(run);
    EXPECT_TRUE(says(run, step.said)) << said(run);
    EXPECT_EQ(read_tree(game.box.source()), game.new_set);
  }
}

// A file put at a target's name after the change stopped is the user's own:
// undoing the change never moves the old file over it, and the journal stays.
TEST(Recover, FilePutAtATargetSinceIsKept) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  KilledGame game;
  kill_pack(game, "rename", 0);  // the new archive in, the old list still there
  fs::path archive = game.box.source() / "data.bcd";
  fs::remove(archive);
  std::ofstream(archive) << "MINE";
  RunResult run = bcdtool({"recover", "../src"}, game.box.work());
  EXPECT_EQ(run.status, 2) << said(run);
  Tree after = read_tree(game.box.source());
  EXPECT_EQ(after["data.bcd"], "MINE");
  EXPECT_EQ(after.count(".bcdjournal"), 1u);
}

// Every command that reads the folder says that a change is interrupted,
// and names the command that settles it; a pack from its list writes nothing.
TEST(Recover, ReadersReportTheInterruptedChange) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  KilledGame game;
  kill_pack(game, "rename", 0);
  const std::vector<std::string> commands[] = {
      {"test", "../src"},
      {"list", "../src"},
      {"list", "--json", "../src/data.bcl"},
      {"extract", "-o", "x", "../src"},
      // The game's list as the template of a pack elsewhere: an old list over
      // a new archive would copy the wrong bytes.
      {"pack", "-o", "out", "-l", "../src/data.bcl", "ed"},
  };
  fs::create_directory(game.box.work() / "out");
  for (const auto& command : commands) {
    SCOPED_TRACE(command.front());
    RunResult run = bcdtool(command, game.box.work());
    EXPECT_EQ(run.status, 2) << said(run);
    EXPECT_TRUE(says(run, "中断された変更があります。bcdtool recover を実行してください [../src"))
        << said(run);
  }
  EXPECT_TRUE(fs::is_empty(game.box.work() / "out"));
}

// A game folder held as a running pack holds it: by the test itself on
// Linux; under Wine, by a Windows program taking the same lock.
class HeldFolder {
 public:
  explicit HeldFolder(const fs::path& folder) {
    if (!runs_windows_build()) {
      held_ = lock_.take(folder.string()) == bcd::platform::LockResult::held;
      return;
    }
    windows_ = std::make_unique<HeldByWindowsProgram>(folder, true);
    held_ = windows_->available();
  }
  bool held() const { return held_; }

 private:
  bcd::platform::FolderLock lock_;
  std::unique_ptr<HeldByWindowsProgram> windows_;
  bool held_ = false;
};

// While a run holds the folder, its journal and new files are that run's:
// neither recover nor a second pack takes them for a stopped change (on
// Linux, a killed pack's journal stands in for them). Once the folder is
// let go, recover settles it and a pack goes through.
TEST(Recover, FolderHeldByAnotherRunIsLeftAlone) {
  KilledGame game;
  if (runs_windows_build()) {
    game.box.lay_out(game.box.root(), crash_games().front().nodes);
    game.old_set = read_tree(game.box.source());
  } else {
    kill_pack(game, "rename", 0);
  }
  {
    HeldFolder running(game.box.source());
    if (!running.held()) GTEST_SKIP() << "no program to hold the folder (BCD_HOLD_OPEN)";
    Tree before = read_tree(game.box.source());
    const std::vector<std::string> commands[] = {
        {"recover", "../src"},
        crash_games().front().pack_args,
    };
    for (const auto& command : commands) {
      SCOPED_TRACE(command.front());
      RunResult run = bcdtool(command, game.box.work());
      EXPECT_EQ(run.status, 2) << said(run);
      EXPECT_TRUE(says(run, "ほかの実行がこのフォルダを変更しています [../src]")) << said(run);
      EXPECT_EQ(read_tree(game.box.source()), before);
    }
  }
  RunResult recover = bcdtool({"recover", "../src"}, game.box.work());
  EXPECT_EQ(recover.status, 0) << said(recover);
  EXPECT_EQ(read_tree(game.box.source()), game.old_set);
  RunResult pack = bcdtool(crash_games().front().pack_args, game.box.work());
  EXPECT_EQ(pack.status, 0) << said(pack);
}

// A journal that is torn, or that came from another folder (a game copied
// or downloaded with it), is reported and never acted on: recover, the next
// pack and the readers all leave every file as it is.
TEST(Recover, JournalTornOrFromElsewhereIsLeftAlone) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  KilledGame game;
  kill_pack(game, "rename", 0);
  fs::path copy = game.box.root() / "copy";
  fs::copy(game.box.source(), copy, fs::copy_options::recursive);
  fs::path torn = game.box.source() / ".bcdjournal";
  fs::resize_file(torn, fs::file_size(torn) - 5);
  for (const std::string folder : {"../src", "../copy"}) {
    SCOPED_TRACE(folder);
    fs::path path = game.box.work() / folder;
    Tree before = read_tree(path);
    RunResult recover = bcdtool({"recover", folder}, game.box.work());
    EXPECT_EQ(recover.status, 2) << said(recover);
    EXPECT_TRUE(says(recover, "中断された変更の記録を読めません [" + folder + "]"))
        << said(recover);
    RunResult pack =
        bcdtool({"pack", "-f", "-o", folder, "-l", folder + "/data.bcl", "ed"}, game.box.work());
    EXPECT_EQ(pack.status, 2) << said(pack);
    EXPECT_EQ(bcdtool({"test", folder}, game.box.work()).status, 2);
    EXPECT_EQ(read_tree(path), before);
  }
}

// What recover does in a folder that no killed pack left a journal in (runs
// under Wine too): a half-written new file goes, one line each, also in a
// folder right below; an old file's hidden name never goes without a journal
// that names it; a journal that is not one is reported and left with every
// file, and so is the folder for the readers and the next pack.
TEST(Recover, WithoutAJournalOfAKilledPack) {
  const std::string list = kHeader + "data.bcd\r\n" + rec("a", "0", "4");
  const std::vector<Node> game = {file("src/data.bcl", list), file("src/data.bcd", "AAAA"),
                                  file("work/ed/a", "new!")};
  const struct {
    std::string name;
    std::vector<Node> extra;
    int status;
    std::vector<std::string> lines;
    Tree left;  // src/ afterwards, beside the pair
  } cases[] = {
      {"CleanGame", {}, 0, {kNothingToDo + " [../src]"}, {}},
      {"HalfWrittenNewFiles",
       {file("src/.bcdnew-0123456789ab", "half"), file("src/data/.bcdnew-ba9876543210", "half")},
       0,
       {"残っていた一時ファイルを削除しました [../src\\.bcdnew-0123456789ab]",
        "残っていた一時ファイルを削除しました [../src\\data\\.bcdnew-ba9876543210]"},
       {{"data", "<dir>"}}},
      {"OldFileWithoutJournal",
       {file("src/.bcdold-0123456789ab", "maybe the only copy")},
       0,
       {kNothingToDo},
       {{".bcdold-0123456789ab", "maybe the only copy"}}},
      {"NoJournal",
       {file("src/.bcdjournal", "bcd change journal 1\nfolder 1\n"),
        file("src/.bcdnew-0123456789ab", "half")},
       2,
       {"中断された変更の記録を読めません [../src]"},
       {{".bcdjournal", "bcd change journal 1\nfolder 1\n"}, {".bcdnew-0123456789ab", "half"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.lay_out(box.root(), game);
    box.lay_out(box.root(), c.extra);
    RunResult run = bcdtool({"recover", "../src"}, box.work());
    EXPECT_EQ(run.status, c.status) << said(run);
    for (const std::string& line : c.lines) EXPECT_TRUE(says(run, line)) << line << said(run);
    Tree left = c.left;
    left["data.bcl"] = list;
    left["data.bcd"] = "AAAA";
    EXPECT_EQ(read_tree(box.source()), left);
    if (c.status == 0) continue;
    RunResult test = bcdtool({"test", "../src"}, box.work());
    EXPECT_EQ(test.status, 2);
    EXPECT_TRUE(says(test, kRecoverHint)) << said(test);
    RunResult pack =
        bcdtool({"pack", "-f", "-o", "../src", "-l", "../src/data.bcl", "ed"}, box.work());
    EXPECT_EQ(pack.status, 2) << said(pack);
    EXPECT_EQ(read_tree(box.source()), left);
  }
}

}  // namespace
}  // namespace e2e
