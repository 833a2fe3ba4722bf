// What only the Windows build shows: the command line split by the C runtime's
// rules from exactly what was typed, the hidden and system attributes Windows
// keeps beside a file, names that reach a device rather than a file, and the
// program's own name in the usage text. These cases run against the Windows
// build under Wine and are skipped for any other build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

using Tree = std::map<std::string, std::string>;

const std::string kHeader = "[BinaryCombineData]\n";

std::string data_list(const std::string& member) {
  return kHeader + "data.bcd\n[" + member + "]\n0\n1\n";
}

bool printed(const RunResult& result, const std::string& utf8) {
  return result.out.find(console_text(utf8)) != std::string::npos;
}

std::string path_line(const std::string& source) {
  return "\nパス名 [" + source + "]\n";
}
std::string summary(int lists, int files) {
  return " 元ファイル数 [" + std::to_string(lists) + "] : 作成ファイル数 [" +
         std::to_string(files) + "]\n";
}
std::string open_failed(const std::string& path) {
  return "ファイルを開けませんでした [" + path + "]\n";
}

// Wine shows the Unix root as drive Z:.
std::string windows_path(const fs::path& path) {
  std::string out = "Z:" + fs::absolute(path).string();
  std::replace(out.begin(), out.end(), '/', '\\');
  return out;
}

std::string tool_path() {
  const char* tool = std::getenv("BCDUNPACK");
  return tool ? tool : "";
}

// Runs `program` (a Windows command or a copy of the tool) behind the tool's
// runner, the way the harness runs the tool itself.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& cwd) {
  std::string tool = tool_path();
  ::setenv("BCDUNPACK", program.c_str(), 1);
  RunResult result = run_tool(args, cwd);
  ::setenv("BCDUNPACK", tool.c_str(), 1);
  return result;
}

// The tool started by a command line exactly as typed at a prompt. Wine would
// quote separate arguments its own way, so the line goes into a batch file.
RunResult run_typed(const Sandbox& box, const std::string& program, const std::string& arguments) {
  fs::path batch = box.root() / "typed.bat";
  std::ofstream(batch, std::ios::binary) << "@" << program << " " << arguments << "\r\n";
  return run_program("cmd", {"/c", windows_path(batch)}, box.work());
}

// Sets Windows file attributes (attrib's +h, +s, +r) on `name` in `dir`.
void set_attributes(const fs::path& dir, const std::string& flag, const std::string& name) {
  std::vector<std::string> args = {flag};
  if (fs::is_directory(dir / name)) args.push_back("/d");
  args.push_back(name);
  ASSERT_EQ(run_program("attrib", args, dir).status, 0) << "attrib " << flag << " " << name;
}

class WindowsBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!runs_windows_build()) GTEST_SKIP() << "only the Windows build under Wine shows this";
    ASSERT_FALSE(tool_path().empty()) << "BCDUNPACK names the Windows build";
  }
};

// The argument as the C runtime splits the typed line, then the tool's own
// clean-up: one trailing double quote, else one trailing backslash, goes.
struct TypedCase {
  std::string name;
  std::string typed;                  // after the program name
  std::optional<std::string> source;  // the path line; none: the usage text
  bool extracts = false;              // whether ../src was found and extracted
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<TypedCase> typed_cases() {
  return {
      // A backslash before a double quote makes the quote literal.
      {"QuotedDirectoryWithTrailingBackslash", R"("..\src\")", R"(..\src)", true},
      {"WordAfterAQuotedTrailingBackslashJoinsTheArgument", R"("..\src\" more)", R"(..\src" more)",
       false},
      {"OddBackslashesBeforeAQuoteKeepOneBackslash", R"(..\src\\\")", R"(..\src\)", true},
      {"EvenBackslashesBeforeAQuoteAreHalved", R"("..\src\\")", R"(..\src)", true},
      {"QuotesMayOpenAndCloseInsideAWord", R"(..\s"r"c)", R"(..\src)", true},
      {"DoubledQuoteInsideQuotesIsLiteral", R"("..\s""rc")", R"(..\s"rc)", false},
      {"TabSeparatesArguments", "..\\src\t..\\src", std::nullopt},
      {"LeadingSlashIsAnOption", "/src", std::nullopt},
  };
}

class TypedCommandLine : public WindowsBuild, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedCommandLine, SplitsAndCleansTheArgument) {
  const TypedCase& c = GetParam();
  Sandbox box;
  box.lay_out(box.source(), {file("data.bcl", data_list("a")), file("data.bcd", "0123")});

  RunResult result = run_typed(box, "\"" + windows_path(tool_path()) + "\"", c.typed);

  if (!c.source) {
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(printed(result, "\n使用法:\t")) << result.out;
    return;
  }
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(printed(result, path_line(*c.source))) << result.out;
  EXPECT_TRUE(printed(result, summary(c.extracts ? 1 : 0, c.extracts ? 1 : 0))) << result.out;
  Tree extracted = {{"data", "<dir>"}, {"data/a", "0"}};
  EXPECT_EQ(read_tree(box.work()), c.extracts ? extracted : Tree{});
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedCommandLine, ::testing::ValuesIn(typed_cases()),
                         [](const auto& info) { return info.param.name; });

// Under the search's mask a hidden or system file is not found, a read-only
// one is, and a directory is found whatever its attributes: one with any
// attribute beyond "directory" is handed on, fails to open and is counted.
TEST_F(WindowsBuild, HiddenAndSystemListFilesAreNotFound) {
  Sandbox box;
  box.lay_out(box.source(),
              {file("plain.bcl", data_list("plain")), file("readonly.bcl", data_list("readonly")),
               file("hidden.bcl", data_list("hidden")), file("system.bcl", data_list("system")),
               dir("hiddendir.bcl"), file("data.bcd", "0123")});
  set_attributes(box.source(), "+r", "readonly.bcl");
  set_attributes(box.source(), "+h", "hidden.bcl");
  set_attributes(box.source(), "+s", "system.bcl");
  set_attributes(box.source(), "+h", "hiddendir.bcl");

  RunResult result = run_tool({"../src"}, box.work());

  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(printed(result, open_failed("../src\\hiddendir.bcl"))) << result.out;
  EXPECT_TRUE(printed(result, summary(3, 2))) << result.out;
  EXPECT_EQ(read_tree(box.work()),
            (Tree{{"data", "<dir>"}, {"data/plain", "0"}, {"data/readonly", "0"}}))
      << "a member of a hidden or system list was written (Wine keeps attributes in user.* "
         "extended attributes: does the temporary folder's file system have them?)";
}

// "*.bcl" also matches names whose 8.3 short name ends in .BCL.
TEST_F(WindowsBuild, OnlyLongNamesEndingInTheListExtensionAreLists) {
  Sandbox box;
  box.lay_out(box.source(), {file("data.bclx", data_list("a")),
                             file("long name.bclxyz", data_list("b")), file("data.bcd", "0123")});

  RunResult result = run_tool({"../src"}, box.work());

  EXPECT_TRUE(printed(result, summary(0, 0))) << result.out;
  EXPECT_EQ(read_tree(box.work()), Tree{});
}

// An archive named NUL or CON opens a device, which has nothing to read.
TEST_F(WindowsBuild, ArchiveNamedLikeADeviceIsNotOpened) {
  for (const std::string device : {"NUL", "con.bcd"}) {
    SCOPED_TRACE(device);
    Sandbox box;
    box.lay_out(box.source(), {file("data.bcl", kHeader + device + "\n[a]\n0\n1\n")});

    RunResult result = run_tool({"../src"}, box.work());

    EXPECT_TRUE(printed(
        result, open_failed("../src\\" + device) + "\n変換を完了しました\n" + summary(1, 0)))
        << result.out;
    EXPECT_EQ(read_tree(box.work()), Tree{});
  }
}

// A hidden or system file where a member goes was put there on purpose.
TEST_F(WindowsBuild, HiddenOrSystemFileBlocksTheMember) {
  for (const std::string flag : {"+h", "+s"}) {
    SCOPED_TRACE(flag);
    Sandbox box;
    box.lay_out(box.source(), {file("data.bcl", data_list("a")), file("data.bcd", "0123")});
    box.lay_out(box.work(), {file("data/a", "keep")});
    set_attributes(box.work() / "data", flag, "a");

    RunResult result = run_tool({"../src"}, box.work());

    EXPECT_TRUE(printed(result, open_failed("data\\a") + "\n変換を完了しました\n" + summary(1, 0)))
        << result.out;
    EXPECT_EQ(read_tree(box.work()), (Tree{{"data", "<dir>"}, {"data/a", "keep"}}));
  }
}

// CON, NUL, COM1... name a device in every directory, with any extension and
// in any letter case; Windows refuses wildcard characters in a name. Such a
// member stops its list; names that only look alike are written.
TEST_F(WindowsBuild, NamesThatAreNoFileAreRefused) {
  const std::vector<std::string> refused = {"CON",     "nul.txt",  "Com1.bin", "lpt9",
                                            "CONOUT$", "aux .log", "wh?t.txt", "a<b"};
  const std::vector<std::string> written = {"COM10", "CONSOLE.txt", "NULL", "lpt", "con_"};
  for (const std::vector<std::string>* names : {&refused, &written}) {
    for (const std::string& name : *names) {
      SCOPED_TRACE(name);
      bool writes = names == &written;
      Sandbox box;
      box.lay_out(box.source(),
                  {file("data.bcl", data_list(name) + "[b]\n1\n1\n"), file("data.bcd", "0123")});

      RunResult result = run_tool({"../src"}, box.work());

      EXPECT_EQ(printed(result, open_failed("data\\" + name)), !writes) << result.out;
      EXPECT_TRUE(printed(result, summary(1, writes ? 2 : 0))) << result.out;
      Tree expected = {{"data", "<dir>"}};
      if (writes) expected.insert({{"data/" + name, "0"}, {"data/b", "1"}});
      EXPECT_EQ(read_tree(box.work()), expected);
    }
  }
}

// Names reach the system as UTF-16: a name from a list converts from
// Shift_JIS strictly and one component at a time, and a name the system gave
// (a list file found on disk, the argument) goes back to it exactly as it
// came. Redirected, a character that has no Shift_JIS form is written as
// \uXXXX. Each case below went wrong when names were bytes of the ANSI code
// page: a byte swallowed the joining backslash, a best fit turned a name into
// another one, the title Windows trims named another directory.
struct NameCase {
  std::string name;
  std::vector<Node> game;            // in src/
  std::vector<Node> beside;          // in the sandbox root, beside src/ and work/
  std::string argument;              // UTF-8, as typed
  std::vector<std::string> printed;  // pieces of the redirected output, exact bytes
  Tree tree;                         // work/ afterwards
};

// Readable text as the tool writes it redirected, around `raw` bytes that
// are no Shift_JIS text.
std::string with_raw(const std::string& before, const std::string& raw, const std::string& after) {
  return console_text(before) + raw + console_text(after);
}

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<NameCase> name_cases() {
  const std::string list_with = kHeader + "x.bcd\n";
  return {
      // 0x83 0x2E is no character: the title "a\x83" once swallowed the
      // backslash before the member (0x83 0x5C), writing "aソm.txt" into the
      // working directory. "a・bcd" is what a lax conversion opened instead.
      {"LeadByteBeforeTheJoiningBackslash",
       {file("data.bcl", kHeader + "a\x83.bcd\n[m.txt]\n0\n1\n"), file("a・bcd", "0123")},
       {},
       "../src",
       {with_raw("ファイルを開けませんでした [../src\\a", "\x83", ".bcd]\n"),
        console_text(summary(1, 0))},
       {}},
      // A best fit made U+00A5 a backslash: this list file named one outside.
      {"YenSignsInAListFileNameAreNoSeparators",
       {file("¥..¥outside.bcl", "not a list\n"), file("x.bcd", "0123")},
       {file("outside.bcl", list_with + "[stolen]\n0\n1\n")},
       "../src",
       {console_text("変換できない形式です [\\u00A5..\\u00A5outside.bcl]\n"),
        console_text(summary(1, 0))},
       {}},
      // A best fit made "ä.bcl" "a.bcl": one list read twice, the other never.
      // A name with no fit at all came back as "?.bcl" and failed.
      {"ListFileNamesThatOnlyLookAlike",
       {file("ä.bcl", kHeader + "one.bcd\n[u]\n0\n1\n"), file("one.bcd", "1"),
        file("a.bcl", kHeader + "two.bcd\n[v]\n0\n1\n"), file("two.bcd", "2"),
        file("한.bcl", kHeader + "three.bcd\n[w]\n0\n1\n"), file("three.bcd", "3")},
       {},
       "../src",
       {console_text(summary(3, 3))},
       {{"one", "<dir>"},
        {"one/u", "1"},
        {"two", "<dir>"},
        {"two/v", "2"},
        {"three", "<dir>"},
        {"three/w", "3"}}},
      // A best fit made the argument "../ga", another directory.
      {"ArgumentScannedAsWritten",
       {},
       {file("gä/data.bcl", list_with + "[inside]\n0\n1\n"), file("gä/x.bcd", "0"),
        file("ga/data.bcl", list_with + "[decoy]\n0\n1\n"), file("ga/x.bcd", "0")},
       "../gä",
       {console_text("\nパス名 [../g\\u00E4]\n"), console_text(summary(1, 1))},
       {{"x", "<dir>"}, {"x/inside", "0"}}},
      // Windows makes "pack" of "pack ": every member must go there too. The
      // message shows the title as the list gives it.
      {"TitleEndingInASpaceIsTheDirectoryWindowsMakes",
       {file("p.bcl", kHeader + "pack .bcd\n[one.txt]\n0\n1\n[two.txt]\n1\n2\n"),
        file("pack .bcd", "0123")},
       {},
       "../src",
       {console_text("\nディレクトリを作成しました [pack ]\n ファイル名 [one.txt]\tサイズ [1]\n"
                     " ファイル名 [two.txt]\tサイズ [2]\n"),
        console_text(summary(1, 2))},
       {{"pack", "<dir>"}, {"pack/one.txt", "0"}, {"pack/two.txt", "12"}}},
      // Names that are no Shift_JIS are refused, not converted to something
      // else: "COM1\x81" was once opened as the device COM1. ソ (0x83 0x5C)
      // is one character of a name, and is written.
      {"MemberNamesThatAreNoShiftJisAreRefused",
       {file("a.bcl", list_with + "[COM1\x81]\n0\n1\n"),
        file("b.bcl", list_with + "[m\x83]\n0\n1\n"), file("c.bcl", list_with + "[a\x80]\n0\n1\n"),
        file("d.bcl", list_with + "[\xFDz]\n0\n1\n"),
        file("e.bcl", list_with + "[ok\x83\x5C]\n0\n1\n"), file("x.bcd", "0")},
       {},
       "../src",
       {with_raw("ファイルを開けませんでした [x\\COM1", "\x81", "]\n"),
        with_raw("ファイルを開けませんでした [x\\m", "\x83", "]\n"),
        with_raw("ファイルを開けませんでした [x\\a", "\x80", "]\n"),
        with_raw("ファイルを開けませんでした [x\\", "\xFD", "z]\n"), console_text(summary(5, 1))},
       {{"x", "<dir>"}, {"x/okソ", "0"}}},
      // A list file or archive that names a device is refused before it is
      // opened: CON would read the console.
      {"ListFilesAndArchivesNamedLikeDevicesAreRefused",
       {file("con.bcl", list_with + "[a]\n0\n1\n"), file("x.bcd", "0"),
        file("dev.bcl", kHeader + "sub\\AUX.bcd\n[b]\n0\n1\n"), dir("sub")},
       {},
       "../src",
       {console_text(open_failed("../src\\con.bcl")),
        console_text(open_failed("../src\\sub\\AUX.bcd")), console_text(summary(2, 0))},
       {}},
  };
}

// Everything in the sandbox but the working directory.
Tree outside_work(const Sandbox& box) {
  Tree tree = read_tree(box.root());
  std::erase_if(tree, [](const auto& entry) {
    return entry.first == "work" || entry.first.starts_with("work/");
  });
  return tree;
}

class NamesThroughUtf16 : public WindowsBuild, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NamesThroughUtf16, ReachTheFileTheyName) {
  const NameCase& c = GetParam();
  Sandbox box;
  box.lay_out(box.source(), c.game);
  box.lay_out(box.root(), c.beside);
  const Tree outside_before = outside_work(box);

  RunResult result = run_tool({c.argument}, box.work());

  EXPECT_EQ(result.status, 0);
  for (const std::string& piece : c.printed) {
    EXPECT_NE(result.out.find(piece), std::string::npos) << piece << "\nin\n" << result.out;
  }
  EXPECT_EQ(read_tree(box.work()), c.tree);
  EXPECT_EQ(outside_work(box), outside_before) << "written, moved or removed outside work/";
}

INSTANTIATE_TEST_SUITE_P(Cases, NamesThroughUtf16, ::testing::ValuesIn(name_cases()),
                         [](const auto& info) { return info.param.name; });

// Paths past MAX_PATH (260 characters): the list file and the archive deep
// in the game, the member by a long name. (Windows keeps the working
// directory itself shorter.)
TEST_F(WindowsBuild, PathsLongerThanMaxPathWork) {
  Sandbox box;
  const std::string deep =
      "d123456789012345678901234567890123456789012345678901234567890/"
      "e123456789012345678901234567890123456789012345678901234567890/"
      "f123456789012345678901234567890123456789012345678901234567890/"
      "g123456789012345678901234567890123456789012345678901234567890";
  const std::string member(240, 'm');
  box.lay_out(box.source(),
              {file(deep + "/data.bcl", kHeader + "data.bcd\n[" + member + "]\n0\n4\n"),
               file(deep + "/data.bcd", "0123")});
  ASSERT_GT(windows_path(box.work() / "data" / member).size(), 260u);
  ASSERT_GT(windows_path(box.source() / deep / "data.bcl").size(), 260u);

  RunResult result = run_tool({"../src/" + deep}, box.work());

  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(printed(result, summary(1, 1))) << result.out;
  EXPECT_EQ(read_tree(box.work()), (Tree{{"data", "<dir>"}, {"data/" + member, "0123"}}));
}

// The usage text names the program by the title of the file it was started
// from, however it was typed: no directory, nothing from the first dot on. A
// quoted program name may hold blanks and still leaves one argument one.
TEST_F(WindowsBuild, ProgramNamedByItsFileTitleWhereverItLies) {
  Sandbox box;
  box.lay_out(box.source(), {file("data.bcl", data_list("a")), file("data.bcd", "0123")});
  fs::path copy = box.root() / "my tools v1.2" / "Unpack.Tool.exe";
  fs::create_directories(copy.parent_path());
  fs::copy_file(tool_path(), copy);
  const std::string typed_name = "\"..\\my tools v1.2\\Unpack.Tool\"";

  for (const RunResult& usage :
       {run_program(copy.string(), {}, box.work()), run_typed(box, typed_name, "")}) {
    EXPECT_EQ(usage.status, 1);
    EXPECT_TRUE(printed(usage, "\n使用法:\tUnpack <SourceDIR>\n")) << usage.out;
  }
  for (const RunResult& scan : {run_program(copy.string(), {"../src"}, box.work()),
                                run_typed(box, typed_name, "..\\src")}) {
    EXPECT_EQ(scan.status, 0);
    EXPECT_TRUE(printed(scan, summary(1, 1))) << scan.out;
  }
  // In UTF-8 "あ" ends in 0x82, a Shift_JIS lead byte: the backslash after
  // it still separates.
  fs::path japanese = box.root() / "あ" / "Unpack.Tool.exe";
  fs::create_directories(japanese.parent_path());
  fs::copy_file(tool_path(), japanese);
  RunResult usage = run_program(japanese.string(), {}, box.work());
  EXPECT_TRUE(printed(usage, "\n使用法:\tUnpack <SourceDIR>\n")) << usage.out;
}

}  // namespace
}  // namespace e2e
