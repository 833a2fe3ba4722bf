// The end of a run of the Windows build under Wine. In a console window of
// its own (double-clicked, or a folder dropped on it) the program asks for
// Enter and waits, so the window does not vanish with the messages; run with
// its output redirected it never waits and adds nothing to the output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

constexpr const char* kPrompt = "終了するには Enter キーを押してください";

struct ToolCase {
  std::string name;
  Tool tool;
  std::vector<std::string> args;
};

void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.name;
}

class ClosingPause : public ::testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override {
    if (!runs_windows_build()) GTEST_SKIP() << "only the Windows build has console windows";
    box_.lay_out(box_.source(), {file("a.bcl", "[BinaryCombineData]\na.bcd\n[x]\n0\n1\n"),
                                 file("a.bcd", "x"), dir("folder"), file("folder/y", "y")});
  }
  Sandbox box_;
};

TEST_P(ClosingPause, RedirectedOutputNeverWaits) {
  RunOptions options;
  options.tool = GetParam().tool;
  options.input_from_idle_terminal = true;
  options.timeout_seconds = 30;
  RunResult run = run_tool(GetParam().args, box_.work(), options);
  EXPECT_FALSE(run.timed_out) << "waited for Enter";
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.find(sjis(kPrompt)), std::string::npos);
  EXPECT_TRUE(run.out.ends_with("\r\n")) << run.out;
}

TEST_P(ClosingPause, OwnWindowAsksForEnterAndWaitsForIt) {
  PromptRun run =
      run_tool_alone_on_terminal(GetParam().args, box_.work(), kPrompt, GetParam().tool);
  EXPECT_TRUE(run.prompt_shown) << run.result.out;
  EXPECT_TRUE(run.waited_at_prompt);
  EXPECT_EQ(run.result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, ClosingPause,
                         ::testing::Values(ToolCase{"bcdunpack", Tool::unpack, {"../src"}},
                                           ToolCase{"bcdpack", Tool::pack, {"../src/folder"}}),
                         [](const auto& info) { return info.param.name; });

// A patch file dropped on bcdtool in Explorer: its only argument, no
// terminal but the window of its own. The patch goes on the folder it lies
// in, the window shows what was done and waits for Enter.
TEST(ClosingPauseOfADroppedPatch, ShowsWhatWasDoneAndWaits) {
  if (!runs_windows_build()) GTEST_SKIP() << "only the Windows build has console windows";
  Sandbox box;
  const std::string list = "[BinaryCombineData]\na.bcd\n[x]\n0\n1\n";
  box.lay_out(box.source(), {file("a.bcl", list), file("a.bcd", "x")});
  box.lay_out(box.work(), {file("mod/a.bcl", list), file("mod/a.bcd", "y")});
  RunOptions tool{.tool = Tool::tool};
  RunResult create =
      run_tool({"patch", "create", "-o", "fix.bcdpatch", "../src", "mod"}, box.work(), tool);
  ASSERT_EQ(create.status, 0) << create.out << create.err;
  fs::copy(box.work() / "fix.bcdpatch", box.source() / "fix.bcdpatch");
  PromptRun run = run_tool_alone_on_terminal({"fix.bcdpatch"}, box.source(), kPrompt, Tool::tool);
  EXPECT_TRUE(run.prompt_shown) << run.result.out;
  EXPECT_TRUE(run.waited_at_prompt);
  EXPECT_EQ(run.result.status, 0) << run.result.out;
  EXPECT_NE(run.result.out.find("パッチを適用しました"), std::string::npos) << run.result.out;
  EXPECT_EQ(read_tree(box.source())["a.bcd"], "y");
}

}  // namespace
}  // namespace e2e
