// bcdtool run end to end: a game laid out in a scratch folder, each command
// run from work/, and what went to standard output, to standard error, the
// exit status and the files written compared. The same tables run against
// the Windows build under Wine, where names show with backslashes.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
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

// A path as the tool shows it: the platform's separator between folders.
std::string shown(std::string path) {
  if (runs_windows_build()) {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
  }
  return path;
}

// A file of the game directory as a scan of "../src" names it.
std::string in_src(const std::string& file) {
  return "../src" + std::string(runs_windows_build() ? "\\" : "/") + file;
}

// A record name as the list writes it (Shift_JIS), from readable UTF-8.
std::string name(const std::string& utf8) {
  return sjis(utf8);
}

const std::string kArchive = "AAAABBBCC";
// bg\title.bmp, ev\a.txt and テスト.txt in data.bcd.
const std::string kRecords =
    rec("bg\\title.bmp", "0", "4") + rec("ev\\a.txt", "4", "3") + rec(name("テスト.txt"), "7", "2");

std::vector<Node> game(const std::string& records = kRecords,
                       const std::string& archive = kArchive) {
  return {file("src/data.bcl", kHeader + "data.bcd\r\n" + records), file("src/data.bcd", archive)};
}

std::vector<Node> plus(std::vector<Node> a, const std::vector<Node>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

RunResult bcdtool(const std::vector<std::string>& args, const fs::path& cwd,
                  RunOptions options = {}) {
  options.tool = Tool::tool;
  return run_tool(args, cwd, options);
}

std::string summary(int lists, int records, int bytes, int failures) {
  return "リスト数 [" + std::to_string(lists) + "] : エントリ数 [" + std::to_string(records) +
         "] : バイト数 [" + std::to_string(bytes) + "] : 失敗 [" + std::to_string(failures) + "]\n";
}

const std::string kListing = "リスト [../src/data.bcl] アーカイブ [../src/data.bcd]\n" +
                             shown("         4          0 bg/title.bmp\n") +
                             shown("         3          4 ev/a.txt\n") +
                             "         2          7 テスト.txt\n";

// work/ stays empty.
const Tree kNothing = {{"", "<nothing written>"}};

struct ToolCase {
  std::string name;
  std::vector<Node> nodes;  // laid out in the sandbox's root; the run is in work/
  std::vector<std::string> args;
  int status;
  std::string out;               // the whole of standard output, when `exact_out`
  std::vector<std::string> err;  // lines standard error must hold
  bool exact_out = true;
  std::vector<std::string> out_has = {};  // without exact_out: lines it must hold
  Tree work = {};                         // work/ after the run, when not empty
  std::string not_under_wine = {};
};

void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.name;
}

class ToolRun : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolRun, StatusAndStreams) {
  const ToolCase& c = GetParam();
  if (runs_windows_build() && !c.not_under_wine.empty()) GTEST_SKIP() << c.not_under_wine;
  Sandbox box;
  box.lay_out(box.root(), c.nodes);
  std::string game_before = fingerprint(box.source());
  RunResult r = bcdtool(c.args, box.work());
  EXPECT_EQ(r.status, c.status) << r.err;
  if (c.exact_out) {
    EXPECT_EQ(r.out, c.out);
  }
  for (const std::string& line : c.out_has) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin:\n" << r.out;
  }
  for (const std::string& line : c.err) {
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\nin:\n" << r.err;
  }
  EXPECT_EQ(r.out.find('\r'), std::string::npos) << "line ends are LF";
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << "line ends are LF";
  if (c.work == kNothing) {
    EXPECT_EQ(read_tree(box.work()), Tree{});
  } else if (!c.work.empty()) {
    EXPECT_EQ(read_tree(box.work()), c.work);
  }
  EXPECT_EQ(fingerprint(box.source()), game_before) << "the game directory changed";
}

const std::string kBadLine = "コマンドラインが正しくありません: ";

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ToolRun,
    ::testing::Values(
        ToolCase{"NoCommand", game(), {}, 1, "", {kBadLine, "bcdtool --help"}},
        ToolCase{"UnknownCommand", game(), {"frobnicate"}, 1, "", {kBadLine}},
        ToolCase{"ListWithoutPath", game(), {"list"}, 1, "", {kBadLine}},
        ToolCase{"UnknownOption", game(), {"list", "--bogus", "../src"}, 1, "", {kBadLine}},
        ToolCase{"OverwriteAndSkipTogether",
                 game(),
                 {"extract", "--overwrite", "--skip-existing", "../src"},
                 1,
                 "",
                 {kBadLine},
                 true,
                 {},
                 kNothing},
        ToolCase{"PackWithoutFolder", game(), {"pack"}, 1, "", {kBadLine}},
        ToolCase{"EmptyOutputFolder",
                 game(),
                 {"extract", "-o", "", "../src"},
                 1,
                 "",
                 {kBadLine},
                 true,
                 {},
                 kNothing},
        ToolCase{"Help", game(), {"--help"}, 0, "", {}, false, {"list", "test", "extract"}},
        ToolCase{"CommandHelp",
                 game(),
                 {"extract", "--help"},
                 0,
                 "",
                 {},
                 false,
                 {"--skip-existing", "--flat", "PATTERN"}},
        ToolCase{"Version", game(), {"--version"}, 0, "", {}, false, {"bcdtool "}},
        ToolCase{
            "QuietBeforeTheCommand", game(), {"-q", "list", "../src/data.bcl"}, 0, kListing, {}},
        ToolCase{
            "QuietAfterTheOperand", game(), {"list", "../src/data.bcl", "-q"}, 0, kListing, {}},
        // "--" after an operand still ends the options: what follows is an operand.
        ToolCase{"DoubleDashAfterAPath",
                 game(),
                 {"list", "../src/data.bcl", "--", "-q"},
                 2,
                 kListing,
                 {"ファイルを開けませんでした [-q]\n", summary(2, 3, 9, 1)}},
        ToolCase{"DoubleDashAfterAPattern",
                 game(),
                 {"extract", "../src", "bg/*", "--", "ev/*"},
                 0,
                 shown("data/bg/title.bmp\n") + shown("data/ev/a.txt\n"),
                 {summary(1, 2, 7, 0)}},
        // An operand in brackets is a name or a pattern, never a list of values.
        ToolCase{"PathInBrackets",
                 {file("work/[1.0]/data.bcl", kHeader + "data.bcd\r\n" + kRecords)},
                 {"list", "[1.0]", "[a,b]"},
                 2,
                 "",
                 {"ファイルを開けませんでした [[a,b]]\n", summary(2, 3, 9, 1)},
                 false,
                 {shown("         4          0 bg/title.bmp\n")}},
        ToolCase{"PatternInBrackets",
                 game(),
                 {"extract", "../src", "[be][gv]"},
                 0,
                 shown("data/bg/title.bmp\n") + shown("data/ev/a.txt\n"),
                 {summary(1, 2, 7, 0)}},
        ToolCase{"ListUsageShowsOnlyItsOperands",
                 game(),
                 {"list", "--help"},
                 0,
                 "",
                 {},
                 false,
                 {"Usage: bcdtool list [OPTIONS] PATH...\n"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    List, ToolRun,
    ::testing::Values(
        ToolCase{
            "OneListFile", game(), {"list", "../src/data.bcl"}, 0, kListing, {summary(1, 3, 9, 0)}},
        ToolCase{"GameDirectory",
                 game(),
                 {"list", "../src"},
                 0,
                 "リスト [" + in_src("data.bcl") + "] アーカイブ [" + in_src("data.bcd") + "]\n" +
                     kListing.substr(kListing.find('\n') + 1),
                 {summary(1, 3, 9, 0)}},
        ToolCase{"WithoutTheArchive",
                 {file("src/data.bcl", kHeader + "data.bcd\r\n" + kRecords)},
                 {"list", "../src/data.bcl"},
                 0,
                 kListing,
                 {summary(1, 3, 9, 0)}},
        ToolCase{"MissingPath",
                 game(),
                 {"list", "../nothing"},
                 2,
                 "",
                 {"ファイルを開けませんでした [../nothing]\n", summary(1, 0, 0, 1)}},
        ToolCase{"DirectoryWithoutListFile",
                 {dir("src/empty")},
                 {"list", "../src/empty"},
                 2,
                 "",
                 {"リストファイルがありません [../src/empty]\n", summary(0, 0, 0, 1)}},
        ToolCase{"NoListFile",
                 {file("src/data.bcl", "just text\r\n")},
                 {"list", "../src/data.bcl"},
                 2,
                 "",
                 {"変換できない形式です [../src/data.bcl]\n"}},
        ToolCase{"RecordsBcdunpackRefuses",
                 game(rec("a.txt", "0", "1") + rec("neg", "0", "-1") +
                      rec("big", "2147483648", "1") + rec("sub\\", "0", "1")),
                 {"list", "../src/data.bcl"},
                 2,
                 "",
                 {"不正なエントリです [../src/data.bcl] [neg]\n",
                  "不正なエントリです [../src/data.bcl] [big]\n",
                  "不正なエントリです [../src/data.bcl] [sub\\]\n", summary(1, 1, 1, 3)},
                 false,
                 {"         1          0 a.txt\n"}},
        ToolCase{"NameThatIsNoShiftJis",
                 game(rec("\xFF"
                          "a.txt",
                          "0", "1")),
                 {"list", "../src/data.bcl"},
                 0,
                 "",
                 {},
                 false,
                 {"         1          0 \\xFFa.txt\n"}},
        ToolCase{"ListCutShort",
                 game(rec("a.txt", "0", "1") + "[b.txt]\r\n1\r\n"),
                 {"list", "../src/data.bcl"},
                 2,
                 "",
                 {"エントリが途中で終わっています [../src/data.bcl]\n"},
                 false,
                 {"a.txt\n"}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Test, ToolRun,
    ::testing::Values(
        ToolCase{"GoodGame",
                 game(),
                 {"test", "../src"},
                 0,
                 "",
                 {summary(1, 3, 9, 0)},
                 true,
                 {},
                 kNothing},
        ToolCase{"MissingArchive",
                 {file("src/data.bcl", kHeader + "data.bcd\r\n" + kRecords)},
                 {"test", "../src/data.bcl"},
                 2,
                 "",
                 {"ファイルを開けませんでした [../src/data.bcd]\n", summary(1, 0, 0, 1)}},
        ToolCase{"ArchiveFoundIgnoringLetterCase",
                 {file("src/data.bcl", kHeader + "data.bcd\r\n" + kRecords),
                  file("src/DATA.BCD", kArchive)},
                 {"test", "../src/data.bcl"},
                 0,
                 "",
                 {summary(1, 3, 9, 0)}},
        ToolCase{"ArchiveTooShort",
                 game(kRecords, "AAAABBBC"),
                 {"test", "../src/data.bcl"},
                 2,
                 "",
                 {"アーカイブが途中で終わっています [../src/data.bcl] [テスト.txt]\n",
                  summary(1, 3, 7, 1)}},
        // An empty member has no bytes to lie outside the archive: extract writes it.
        ToolCase{"EmptyMemberPastTheEnd",
                 game(rec("empty.txt", "100", "0")),
                 {"test", "../src/data.bcl"},
                 0,
                 "",
                 {summary(1, 1, 0, 0)}},
        ToolCase{"InvalidNumber",
                 game(rec("a.txt", "-5", "1")),
                 {"test", "../src/data.bcl"},
                 2,
                 "",
                 {"不正なエントリです [../src/data.bcl] [a.txt]\n"}},
        ToolCase{"NamesThatLeaveTheFolder",
                 game(rec("..\\up.txt", "0", "1") + rec("\\root.txt", "0", "1") +
                      rec("C:drive.txt", "0", "1") + rec("bg\\CON.txt", "0", "1") +
                      rec("bg\\\\twice.txt", "0", "1") + rec("bg\\...\\dots.txt", "0", "1") +
                      rec("ok.txt", "0", "1")),
                 {"test", "../src/data.bcl"},
                 2,
                 "",
                 {"使用できないファイル名です [../src/data.bcl] [..\\up.txt]\n",
                  "使用できないファイル名です [../src/data.bcl] [\\root.txt]\n",
                  "使用できないファイル名です [../src/data.bcl] [C:drive.txt]\n",
                  "使用できないファイル名です [../src/data.bcl] [bg\\CON.txt]\n",
                  "使用できないファイル名です [../src/data.bcl] [bg\\\\twice.txt]\n",
                  "使用できないファイル名です [../src/data.bcl] [bg\\...\\dots.txt]\n",
                  summary(1, 7, 1, 6)}}),
    [](const auto& info) { return info.param.name; });

const Tree kExtracted = {
    {"data", "<dir>"},    {"data/bg", "<dir>"},     {"data/bg/title.bmp", "AAAA"},
    {"data/ev", "<dir>"}, {"data/ev/a.txt", "BBB"}, {"data/テスト.txt", "CC"}};

const std::string kWrittenLines =
    shown("data/bg/title.bmp\n") + shown("data/ev/a.txt\n") + shown("data/テスト.txt\n");

INSTANTIATE_TEST_SUITE_P(
    Extract, ToolRun,
    ::testing::Values(
        ToolCase{"FoldersKept",
                 game(),
                 {"extract", "../src"},
                 0,
                 kWrittenLines,
                 {summary(1, 3, 9, 0)},
                 true,
                 {},
                 kExtracted},
        // A list from a download, given on its own, names an archive whose
        // folder and member land on another list's archive of the game.
        ToolCase{
            "NoListOfTheGameFolderIsWrittenOver",
            {file("src/b.bcl", kHeader + "data\\b.bcd\r\n" + rec("x.txt", "0", "3")),
             file("src/data/b.bcd", "XYZ"),
             file("src/mod.bcl", kHeader + "data.mod.bcd\r\n" + rec("b.bcd", "0", "4")),
             file("src/data.mod.bcd", "EVIL")},
            {"extract", "--overwrite", "-o", "../src", "../src/mod.bcl"},
            2,
            "",
            {"ファイルを開けませんでした [../src" + shown("/data/b.bcd]\n"), summary(1, 0, 0, 1)}},
        ToolCase{"IntoAFolderMadeWithItsParents",
                 game(),
                 {"extract", "../src", "-o", "out/deep"},
                 0,
                 // DIR as typed, then the tool's own separators.
                 "out/deep" + shown("/data/bg/title.bmp\n") + "out/deep" +
                     shown("/data/ev/a.txt\n") + "out/deep" + shown("/data/テスト.txt\n"),
                 {},
                 true,
                 {},
                 {{"out", "<dir>"},
                  {"out/deep", "<dir>"},
                  {"out/deep/data", "<dir>"},
                  {"out/deep/data/bg", "<dir>"},
                  {"out/deep/data/bg/title.bmp", "AAAA"},
                  {"out/deep/data/ev", "<dir>"},
                  {"out/deep/data/ev/a.txt", "BBB"},
                  {"out/deep/data/テスト.txt", "CC"}}},
        ToolCase{"OutGluedAndLong",
                 game(),
                 {"extract", "-oa", "../src", "ev/*"},
                 0,
                 shown("a/data/ev/a.txt\n"),
                 {},
                 true,
                 {},
                 {{"a", "<dir>"},
                  {"a/data", "<dir>"},
                  {"a/data/ev", "<dir>"},
                  {"a/data/ev/a.txt", "BBB"}}},
        ToolCase{"OutWithEquals",
                 game(),
                 {"extract", "--out=b", "../src", "--", "ev"},
                 0,
                 shown("b/data/ev/a.txt\n"),
                 {}},
        ToolCase{"Flat",
                 game(rec("bg\\a.txt", "0", "4") + rec("ev\\a.txt", "4", "3")),
                 {"extract", "--flat", "../src"},
                 2,
                 shown("data/a.txt\n"),
                 {"同じファイル名のエントリです [bg\\a.txt] [ev\\a.txt]\n", summary(1, 1, 4, 1)},
                 true,
                 {},
                 {{"data", "<dir>"}, {"data/a.txt", "AAAA"}}},
        ToolCase{"TwoRecordsOnePath",
                 game(rec("bg\\a.txt", "0", "4") + rec("bg/a.txt", "4", "3")),
                 {"extract", "../src"},
                 2,
                 shown("data/bg/a.txt\n"),
                 {"同じファイル名のエントリです [bg\\a.txt] [bg/a.txt]\n"},
                 true,
                 {},
                 {{"data", "<dir>"}, {"data/bg", "<dir>"}, {"data/bg/a.txt", "AAAA"}}},
        // A member's path that is another's folder is a clash too, whichever
        // comes first: never an existing file that --skip-existing keeps.
        ToolCase{"FileWhereAnotherHasItsFolder",
                 game(rec("bg\\a.txt", "0", "4") + rec("bg", "4", "3") + rec("ev", "4", "3") +
                      rec("ev\\b.txt", "0", "1")),
                 {"extract", "--skip-existing", "../src"},
                 2,
                 shown("data/bg/a.txt\n") + shown("data/ev\n"),
                 {"同じファイル名のエントリです [bg\\a.txt] [bg]\n",
                  "同じファイル名のエントリです [ev] [ev\\b.txt]\n", summary(1, 2, 7, 2)},
                 true,
                 {},
                 {{"data", "<dir>"},
                  {"data/bg", "<dir>"},
                  {"data/bg/a.txt", "AAAA"},
                  {"data/ev", "BBB"}}},
        ToolCase{"PatternWithAFolder",
                 game(),
                 {"extract", "../src", "bg/*.bmp"},
                 0,
                 shown("data/bg/title.bmp\n"),
                 {summary(1, 1, 4, 0)}},
        ToolCase{"PatternWithTheOtherSeparator",
                 game(),
                 {"extract", "../src", "bg\\t?tle.*"},
                 0,
                 shown("data/bg/title.bmp\n"),
                 {}},
        ToolCase{"StarStaysInItsFolder",
                 game(),
                 {"extract", "../src", "*.txt"},
                 0,
                 shown("data/テスト.txt\n"),
                 {}},
        ToolCase{"PatternNamingAFolder",
                 game(),
                 {"extract", "../src", "[a-f]?"},
                 0,
                 shown("data/bg/title.bmp\n") + shown("data/ev/a.txt\n"),
                 {}},
        // A folder typed with its separator, as shell completion writes it.
        ToolCase{"PatternEndingInASeparator",
                 game(),
                 {"extract", "../src", "bg/"},
                 0,
                 shown("data/bg/title.bmp\n"),
                 {}},
        // The second byte of ソ is a backslash, and no separator.
        ToolCase{"PatternEndingInADoubleByteBackslash",
                 game(kRecords + rec(name("ソ"), "0", "1")),
                 {"extract", "../src", "ソ"},
                 0,
                 shown("data/ソ\n"),
                 {}},
        ToolCase{"JapanesePattern",
                 game(),
                 {"extract", "../src", "テ*"},
                 0,
                 shown("data/テスト.txt\n"),
                 {}},
        ToolCase{"PatternMatchingNothing",
                 game(),
                 {"extract", "../src", "ev/*", "nothing*"},
                 2,
                 shown("data/ev/a.txt\n"),
                 {"一致するエントリがありません [nothing*]\n", summary(1, 1, 3, 1)}},
        ToolCase{
            "NamesThatLeaveTheFolderAreRefused",
            game(rec("..\\up.txt", "0", "1") + rec("\\root.txt", "0", "1") +
                 rec("C:drive.txt", "0", "1") + rec("bg\\nul", "0", "1") + rec("ok.txt", "0", "1")),
            {"extract", "../src/data.bcl"},
            2,
            shown("data/ok.txt\n"),
            {"使用できないファイル名です [../src/data.bcl] [..\\up.txt]\n",
             "使用できないファイル名です [../src/data.bcl] [\\root.txt]\n",
             "使用できないファイル名です [../src/data.bcl] [C:drive.txt]\n",
             "使用できないファイル名です [../src/data.bcl] [bg\\nul]\n"},
            true,
            {},
            {{"data", "<dir>"}, {"data/ok.txt", "A"}}},
        // The member cut short is a failure: no line for it, its bytes not counted.
        ToolCase{
            "ArchiveEndsInsideAMember",
            game(kRecords, "AAAABBBC"),
            {"extract", "../src"},
            2,
            shown("data/bg/title.bmp\n") + shown("data/ev/a.txt\n"),
            {shown("アーカイブが途中で終わっています [data/テスト.txt]\n"), summary(1, 2, 7, 1)}},
        ToolCase{"MissingArchive",
                 {file("src/data.bcl", kHeader + "data.bcd\r\n" + kRecords)},
                 {"extract", "../src"},
                 2,
                 "",
                 {"ファイルを開けませんでした [" + in_src("data.bcd") + "]\n"},
                 true,
                 {},
                 kNothing},
        ToolCase{"ExistingFileKeptByDefault",
                 plus(game(), {file("work/data/bg/title.bmp", "mine")}),
                 {"extract", "../src"},
                 2,
                 shown("data/ev/a.txt\n") + shown("data/テスト.txt\n"),
                 {shown("ファイルが既に存在します [data/bg/title.bmp]\n"), summary(1, 2, 5, 1),
                  "既存のファイル [1]\n"},
                 true,
                 {},
                 {{"data", "<dir>"},
                  {"data/bg", "<dir>"},
                  {"data/bg/title.bmp", "mine"},
                  {"data/ev", "<dir>"},
                  {"data/ev/a.txt", "BBB"},
                  {"data/テスト.txt", "CC"}}},
        ToolCase{"ExistingFileSkipped",
                 plus(game(), {file("work/data/bg/title.bmp", "mine")}),
                 {"extract", "--skip-existing", "../src"},
                 0,
                 shown("data/ev/a.txt\n") + shown("data/テスト.txt\n"),
                 {summary(1, 2, 5, 0), "既存のファイル [1]\n"},
                 true,
                 {},
                 {{"data", "<dir>"},
                  {"data/bg", "<dir>"},
                  {"data/bg/title.bmp", "mine"},
                  {"data/ev", "<dir>"},
                  {"data/ev/a.txt", "BBB"},
                  {"data/テスト.txt", "CC"}}},
        ToolCase{"ExistingFileReplacedByRename",
                 plus(game(), {file("work/data/bg/title.bmp", "mine"),
                               hardlink("work/kept.bmp", "work/data/bg/title.bmp")}),
                 {"extract", "--overwrite", "../src"},
                 0,
                 kWrittenLines,
                 {summary(1, 3, 9, 0)},
                 true,
                 {},
                 {{"kept.bmp", "mine"},
                  {"data", "<dir>"},
                  {"data/bg", "<dir>"},
                  {"data/bg/title.bmp", "AAAA"},
                  {"data/ev", "<dir>"},
                  {"data/ev/a.txt", "BBB"},
                  {"data/テスト.txt", "CC"}},
                 "Wine makes no hard links of Unix files"},
        ToolCase{"GameDirectoryIsNeverTheOutput",
                 {file("src/src.bcl", kHeader + "src.bcd\r\n" + rec("a.txt", "0", "1")),
                  file("src/src.bcd", "A")},
                 {"extract", "-o", "..", "../src"},
                 2,
                 "",
                 {"ディレクトリを作成できません ["}},
        ToolCase{"LinkInTheWayIsNotFollowed",
                 plus(game(), {symlink("work/data/bg", "../../src")}),
                 {"extract", "../src", "bg/*"},
                 2,
                 "",
                 {"ディレクトリを作成できません [data/bg]\n"},
                 true,
                 {},
                 {},
                 "Wine shows a Unix symbolic link as a plain folder"}),
    [](const auto& info) { return info.param.name; });

// The game of game() extracted in folders, with ev\a.txt edited.
const std::vector<Node> kEditedInFolders = {file("work/data/bg/title.bmp", "AAAA"),
                                            file("work/data/ev/a.txt", "CCCCC"),
                                            file("work/data/テスト.txt", "CC")};
const Tree kEditedTree = {
    {"data", "<dir>"},    {"data/bg", "<dir>"},       {"data/bg/title.bmp", "AAAA"},
    {"data/ev", "<dir>"}, {"data/ev/a.txt", "CCCCC"}, {"data/テスト.txt", "CC"}};

Tree plus_files(Tree tree, const Tree& more) {
  tree.insert(more.begin(), more.end());
  return tree;
}

INSTANTIATE_TEST_SUITE_P(
    Pack, ToolRun,
    ::testing::Values(
        ToolCase{"FolderPacked",
                 {file("src/ed/a.txt", "x"), dir("work/out")},
                 {"pack", "-o", "out", "../src/ed"},
                 0,
                 " ファイル名 [a.txt]\tサイズ [1]\n",
                 {"作成を完了しました\n", " ファイル数 [1] : バイト数 [1]\n"}},
        ToolCase{"ExistingTargetRefused",
                 {file("src/ed/a.txt", "x"), file("work/out/ed.bcl", "old")},
                 {"pack", "-o", "out", "../src/ed"},
                 2,
                 "",
                 {"ファイルが既に存在します [", "何も作成しませんでした\n"}},
        ToolCase{"UnknownOption",
                 plus(game(), kEditedInFolders),
                 {"pack", "--bogus", "-l", "../src/data.bcl", "data"},
                 1,
                 "",
                 {kBadLine},
                 true,
                 {},
                 kEditedTree},
        // The plan on standard output, the rest on standard
        // error, and nothing written.
        ToolCase{"DryRunOfAFolderLayout",
                 plus(game(), kEditedInFolders),
                 {"pack", "-n", "-o", ".", "-l", "../src/data.bcl", "data"},
                 0,
                 " 変更なし [bg\\title.bmp]\tサイズ [4]\n"
                 " 変更 [ev\\a.txt]\tサイズ [5]\n"
                 " 変更なし [テスト.txt]\tサイズ [2]\n",
                 {"フォルダ付きの配置です [data]\n", "変更なし [2] : 変更 [1] : 追加 [0]\n",
                  " バイト数 [11] : 元のバイト数 [9]\n", "試行のため何も作成しませんでした\n"},
                 true,
                 {},
                 kEditedTree},
        ToolCase{"FolderLayoutPacked",
                 plus(game(), kEditedInFolders),
                 {"pack", "-o", ".", "-l", "../src/data.bcl", "data"},
                 0,
                 "",
                 {"フォルダ付きの配置です [data]\n", "作成を完了しました\n",
                  " ファイル数 [3] : バイト数 [11]\n"},
                 false,
                 {"[title.bmp]\tサイズ [4]\n", "[a.txt]\tサイズ [5]\n"},
                 plus_files(kEditedTree,
                            {{"data.bcl",
                              kHeader + "data.bcd\r\n" + rec("bg\\title.bmp", "0", "4") +
                                  rec("ev\\a.txt", "4", "5") + rec(name("テスト.txt"), "9", "2")},
                             {"data.bcd", "AAAACCCCCCC"}})},
        // Warnings go to standard error, and the pack goes on.
        ToolCase{
            "WarningsGoOnWithTheRun",
            {file("src/data.bcl", kHeader + "data.bcd\r\n" + rec("s.txt", "0", "8")),
             file("src/data.bcd", name("台詞\r\n") + "ab"), file("work/data/s.txt", "台詞です\n")},
            {"pack", "-o", ".", "-l", "../src/data.bcl", "data"},
            0,
            "",
            {"警告: UTF-8 のテキストです (ゲームは Shift_JIS で読みます) [",
             "警告: 改行が CR LF から LF に変わりました [", "作成を完了しました\n"},
            false}),
    [](const auto& info) { return info.param.name; });

// -q leaves standard error to failures and warnings: no summary.
TEST(ToolQuiet, KeepsOnlyFailuresAndWarnings) {
  Sandbox box;
  box.lay_out(box.root(), game(kRecords + rec("bad", "-1", "1")));
  RunResult r = bcdtool({"-q", "extract", "../src/data.bcl"}, box.work());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "不正なエントリです [../src/data.bcl] [bad]\n");
  EXPECT_EQ(read_tree(box.work()).size(), kExtracted.size());
  r = bcdtool({"list", "-q", "../src/data.bcl"}, box.work());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, kListing);
}

// -q on a pack: its warnings and failures stay, its notices go.
TEST(ToolQuiet, PackKeepsItsWarnings) {
  Sandbox box;
  box.lay_out(box.root(), {file("src/data.bcl", kHeader + "data.bcd\r\n" + rec("s.txt", "0", "8")),
                           file("src/data.bcd", name("台詞\r\n") + "ab"),
                           file("work/data/s.txt", "台詞です\n")});
  RunResult r = bcdtool({"pack", "-q", "-o", ".", "-l", "../src/data.bcl", "data"}, box.work());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "警告: UTF-8 のテキストです (ゲームは Shift_JIS で読みます) [data\\s.txt]\n"
            "警告: 改行が CR LF から LF に変わりました [data\\s.txt]\n");
  EXPECT_TRUE(fs::exists(box.work() / "data.bcd"));
}

// The letter case of names: one file on Windows, two on Linux.
TEST(ToolExtract, NamesEqualButForLetterCase) {
  Sandbox box;
  box.lay_out(box.root(), game(rec("bg\\A.txt", "0", "4") + rec("BG\\a.txt", "4", "3")));
  RunResult r = bcdtool({"extract", "../src"}, box.work());
  if (runs_windows_build()) {
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("同じファイル名のエントリです [bg\\A.txt] [BG\\a.txt]\n"),
              std::string::npos)
        << r.err;
  } else {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_tree(box.work() / "data"),
              (Tree{{"bg", "<dir>"}, {"bg/A.txt", "AAAA"}, {"BG", "<dir>"}, {"BG/a.txt", "BBB"}}));
  }
}

// A reader that goes away (`| head`) ends the member lines, not the run.
TEST(ToolExtract, ClosedOutputPipeEndsOnlyTheLines) {
  Sandbox box;
  std::string records;
  for (int i = 0; i < 4000; ++i) records += rec("f\\" + std::to_string(i) + ".txt", "0", "1");
  box.lay_out(box.root(), game(records, "A"));
  RunOptions options;
  options.close_output_after = 100;
  RunResult r = bcdtool({"extract", "../src"}, box.work(), options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(summary(1, 4000, 4000, 0)), std::string::npos) << r.err;
  EXPECT_EQ(read_tree(box.work() / "data" / "f").size(), 4000u);
}

// A full disk fails the member it cut short, leaves no half of it behind and
// lets the run go on.
TEST(ToolExtract, FullDiskLeavesNoHalfWrittenMember) {
  Sandbox box;
  // The limit stops the large member, not the messages on standard error.
  box.lay_out(box.root(), game(rec("bg\\big.bin", "0", "5000") + rec("small.txt", "5000", "3"),
                               std::string(5000, 'A') + "BBB"));
  RunResult r = bcdtool({"extract", "../src"}, box.work(), {.file_size_limit = 1000});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(shown("ファイルに書き込めませんでした [data/bg/big.bin]\n")),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, shown("data/small.txt\n"));
  EXPECT_EQ(read_tree(box.work() / "data"), (Tree{{"bg", "<dir>"}, {"small.txt", "BBB"}}));
}

// Standard output that takes no write (a full disk) fails every command that
// writes to it, its help and version included.
TEST(ToolOutput, UnwritableOutputIsAFailure) {
  if (runs_windows_build()) GTEST_SKIP() << "the descriptor is made by the Linux harness";
  const std::vector<std::vector<std::string>> commands = {{"list", "../src/data.bcl"},
                                                          {"list", "--json", "../src/data.bcl"},
                                                          {"--help"},
                                                          {"--version"},
                                                          {"extract", "--help"}};
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args.front() + " " + args.back());
    Sandbox box;
    box.lay_out(box.root(), game());
    RunResult r = bcdtool(args, box.work(), {.output_unwritable = true});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("標準出力に書き込めませんでした\n"), std::string::npos) << r.err;
  }
}

// On a terminal, a run of more than a second shows its progress on one line
// redrawn in place, gone before the summary.
TEST(ToolExtract, ProgressLineOnATerminalOnly) {
  if (runs_windows_build()) GTEST_SKIP() << "the terminal cases run the Linux build";
  Sandbox box;
  std::string records;
  for (int i = 0; i < 80000; ++i) records += rec("f\\" + std::to_string(i), "0", "1");
  box.lay_out(box.root(), game(records, "A"));
  RunResult r = run_tool_on_terminal({"extract", "-q", "-o", "one", "../src", "f/1"}, box.work(),
                                     {}, Tool::tool);
  EXPECT_EQ(r.out.find(" / "), std::string::npos) << "no progress with -q";
  r = run_tool_on_terminal({"extract", "-o", "all", "../src"}, box.work(), {}, Tool::tool);
  EXPECT_EQ(r.status, 0) << r.out;
  std::size_t line = r.out.find("\r");
  ASSERT_NE(line, std::string::npos) << "no progress line";
  EXPECT_NE(r.out.find(" / 80000 ファイル  ", line), std::string::npos);
  EXPECT_NE(r.out.find(" / 80000 バイト", line), std::string::npos);
  std::size_t summary_at = r.out.find(summary(1, 80000, 80000, 0));
  ASSERT_NE(summary_at, std::string::npos);
  EXPECT_EQ(r.out.find(" / 80000", summary_at), std::string::npos) << "drawn after the end";
}

// The JSON listing read back with a JSON parser gives the list file's records.
TEST(ToolList, JsonGivesEveryRecordLosslessly) {
  struct Record {
    std::string bytes;  // as the list writes it
    std::string shown;  // as the listing shows it (UTF-8)
    int offset;
    int size;
  };
  const std::vector<Record> records = {{"bg\\title.bmp", shown("bg/title.bmp"), 0, 4},
                                       {name("テスト.txt"), "テスト.txt", 4, 3},
                                       {"\xFF"
                                        "a\"q.txt",
                                        "\\xFFa\"q.txt", 7, 2},
                                       {"esc\x1B"
                                        "name",
                                        "esc\\x1Bname", 0, 0}};
  std::string list;
  for (const Record& r : records) {
    list += rec(r.bytes, std::to_string(r.offset), std::to_string(r.size));
  }
  Sandbox box;
  box.lay_out(box.root(), game(list));
  RunResult r = bcdtool({"list", "--json", "../src/data.bcl"}, box.work());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<nlohmann::json> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(nlohmann::json::parse(r.out.substr(start, end - start)));
  }
  ASSERT_EQ(lines.size(), records.size()) << r.out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].shown);
    const nlohmann::json& line = lines[i];
    EXPECT_EQ(line.at("list"), "../src/data.bcl");
    EXPECT_EQ(line.at("archive"), "../src/data.bcd");
    EXPECT_EQ(line.at("name"), records[i].shown);
    EXPECT_EQ(line.at("offset"), records[i].offset);
    EXPECT_EQ(line.at("size"), records[i].size);
    bool lossy = records[i].shown.find("\\x") != std::string::npos;
    ASSERT_EQ(line.contains("name_bytes"), lossy);
    if (lossy) {
      std::string bytes;
      std::string hex = line.at("name_bytes");
      for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
      }
      EXPECT_EQ(bytes, records[i].bytes);
    }
  }
}

}  // namespace
}  // namespace e2e
