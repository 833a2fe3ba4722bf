// bcdtool run end to end: a game laid out in a scratch folder, each command
// run from work/, and what went to standard output, to standard error, the
// exit status and the files written compared. The same tables run against
// the Windows build under Wine, where names show with backslashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "catalog_text.h"
#include "harness.h"
#include "platform/name_forms.h"

namespace e2e {
namespace {

using Tree = std::map<std::string, std::string>;

// The first line of every list file built here. game(), repack() and the hand-written lists all
// put it before the line naming the archive, so each list starts the same way.
const std::string kHeader = "[BinaryCombineData]\r\n";

// Offset and size are strings so a case can write values a valid list never holds, such as "-5",
// "-1" or "2147483648". For example, rec("a.txt", "0", "1") gives "[a.txt]\r\n0\r\n1\r\n": the
// name in brackets, then the offset, then the size, each ending in CR LF.
std::string rec(const std::string& name, const std::string& offset, const std::string& size) {
  return "[" + name + "]\r\n" + offset + "\r\n" + size + "\r\n";
}

// A path as the tool shows it: the platform's separator between folders.
std::string shown(std::string path) {
  // Only the Windows build turns the slashes around. For example, "data/ev/a.txt\n" becomes
  // "data\ev\a.txt\n" there and stays unchanged on Linux. Expected text that has no slash, such as
  // a Japanese name at the top level, passes through either way.
  if (runs_windows_build()) {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
  }
  // The argument is taken by value, so the caller's string is never changed.
  return path;
}

// A file of the game directory as a scan of "../src" names it.
std::string in_src(const std::string& file) {
  // The "../src" the user typed keeps its forward slash. Only the separator the tool adds before
  // the file it found follows the platform, giving "../src\data.bcl" under Wine.
  // shown("../src/data.bcl") would turn both slashes, so it does not fit here.
  return "../src" + std::string(runs_windows_build() ? "\\" : "/") + file;
}

// A record name as the list writes it (Shift_JIS), from readable UTF-8.
std::string name(const std::string& utf8) {
  // Cases write record names as readable UTF-8, and the list file holds the Shift_JIS bytes that
  // sjis produces. The listing and the messages show them as UTF-8 again.
  return sjis(utf8);
}

// Nine bytes that match kRecords: "AAAA" at offset 0 with size 4, "BBB" at 4 with size 3, and "CC"
// at 7 with size 2. Their total of 4 + 3 + 2 = 9 is the byte count that the summaries of the whole
// game expect.
const std::string kArchive = "AAAABBBCC";
// bg\title.bmp, ev\a.txt and テスト.txt in data.bcd.
const std::string kRecords =
    rec("bg\\title.bmp", "0", "4") + rec("ev\\a.txt", "4", "3") + rec(name("テスト.txt"), "7", "2");

// The sandbox paths here are relative to its root, and every run happens in work/, so the tool
// reaches these files as ../src/data.bcl and ../src/data.bcd. A case that needs other records or a
// shorter archive passes them in. For example, game(kRecords, "AAAABBBC") cuts the last member
// short by one byte.
std::vector<Node> game(const std::string& records = kRecords,
                       const std::string& archive = kArchive) {
  return {file("src/data.bcl", kHeader + "data.bcd\r\n" + records), file("src/data.bcd", archive)};
}

// This appends b after a copy of a, so the game's nodes stay first and the extra files or links
// come after them in the order given.
std::vector<Node> plus(std::vector<Node> a, const std::vector<Node>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The tool is set to Tool::tool here whatever the caller passed, so every call made through this
// function runs bcdtool. The environment and the limits in `options` pass through unchanged.
RunResult bcdtool(const std::vector<std::string>& args, const fs::path& cwd,
                  RunOptions options = {}) {
  options.tool = Tool::tool;
  return run_tool(args, cwd, options);
}

// Only BCDTOOL_LANG is set. The ToolLanguage cases build their own environment instead, because
// they test the variables that this function leaves alone.
RunOptions in_language(Language language) {
  RunOptions options;
  options.environment = {"BCDTOOL_LANG=" + std::string(code(language))};
  return options;
}

// The four counts go into the message in this order: lists, records, bytes, failures. For example,
// summary(1, 3, 9, 0) is the whole of game(): one list, three records, 4 + 3 + 2 = 9 bytes, and no
// failure.
std::string summary(int lists, int records, int bytes, int failures) {
  return said("kToolSummary", {std::to_string(lists), std::to_string(records),
                               std::to_string(bytes), std::to_string(failures)});
}

// Two records for one file, each named with its list: by default both of
// data.bcl, as a scan of "../src" names it.
std::string clash(const std::string& first, const std::string& second,
                  const std::string& first_list = in_src("data.bcl"),
                  const std::string& second_list = in_src("data.bcl")) {
  // The message takes each record after its list: first_list, first, second_list, second. A clash
  // across two lists passes both list arguments, as ClashAcrossListsNamesBoth does with data.bcl
  // and omake.bcl.
  return said("kToolSamePath", {first_list, first, second_list, second});
}

// Each line of the listing holds the size and then the offset, each right-aligned in ten columns,
// and then the name. bg\title.bmp at offset 0 with size 4 reads "         4          0
// bg/title.bmp". The Japanese line has no separator, so shown() is not applied to it.
const std::string kListed = shown("         4          0 bg/title.bmp\n") +
                            shown("         3          4 ev/a.txt\n") +
                            "         2          7 テスト.txt\n";
// The heading names the list and its archive as the user typed them. That is why GameDirectory,
// which finds the list by scanning ../src, builds its own heading with in_src instead.
const std::string kListing =
    said("kToolListHeading", {"../src/data.bcl", "../src/data.bcd"}) + kListed;

// A line of `list --json --text` for a member of ../src/data.bcl.
std::string json_line(const std::string& name, int offset, int size, bool text) {
  // The comparison is exact text, so the key order (list, archive, name, offset, size, text), the
  // absence of spaces and the final "\n" all have to match what the tool prints for each member.
  return R"({"list":"../src/data.bcl","archive":"../src/data.bcd","name":")" + name +
         R"(","offset":)" + std::to_string(offset) + R"(,"size":)" + std::to_string(size) +
         R"(,"text":)" + (text ? "true" : "false") + "}\n";
}

// work/ stays empty.
const Tree kNothing = {{"", "<nothing written>"}};

// One row of a table. The tables fill it by position, so the field order is part of every row:
// name, nodes, args, status, out, err, exact_out, out_has, work, not_under_wine.
struct ToolCase {
  std::string name;
  std::vector<Node> nodes;  // laid out in the sandbox's root; the run is in work/
  std::vector<std::string> args;
  // The tables use 0 for success, 1 for warnings under --strict and 2 for failures, including a
  // command line the parser rejects.
  int status;
  std::string out;               // the whole of standard output, when `exact_out`
  std::vector<std::string> err;  // lines standard error must hold
  bool exact_out = true;
  std::vector<std::string> out_has = {};  // without exact_out: lines it must hold
  // An empty tree leaves work/ unchecked. kNothing requires work/ to hold nothing at all, and any
  // other tree must match work/ exactly.
  Tree work = {};                         // work/ after the run, when not empty
  // A non-empty reason skips the row under Wine and is printed as the reason for skipping.
  std::string not_under_wine = {};
};

// googletest looks this function up by argument-dependent lookup to print a parameter. Printing
// the name alone keeps a failure report from dumping every node and argument.
void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.name;
}

// Every case of the tables runs in each language, its messages rendered from
// that language's catalog.
class ToolRun : public ::testing::TestWithParam<std::tuple<ToolCase, Language>> {};

// Combined with each table, this runs every row once in English and once in Japanese.
const auto kLanguages = ::testing::Values(Language::en, Language::ja);

// The test name is the row's name, an underscore, and the language code. Row names hold only
// letters, so the result stays a name googletest accepts.
std::string case_name(const ::testing::TestParamInfo<ToolRun::ParamType>& info) {
  return std::get<0>(info.param).name + "_" + std::string(code(std::get<1>(info.param)));
}

// Checks one row: it lays out the nodes, runs bcdtool in work/ in the row's language, and compares
// the status, both streams, work/ and the untouched game directory.
TEST_P(ToolRun, StatusAndStreams) {
  const auto& [c, language] = GetParam();
  if (runs_windows_build() && !c.not_under_wine.empty()) GTEST_SKIP() << c.not_under_wine;
  Sandbox box;
  box.lay_out(box.root(), c.nodes);
  // The fingerprint of the game directory is taken before the run so that the last check can prove
  // the run changed nothing in src/, whatever the command was.
  std::string game_before = fingerprint(box.source());
  RunResult r = bcdtool(c.args, box.work(), in_language(language));
  // Standard error is streamed into the failure report, so a wrong status shows the tool's own
  // reason.
  EXPECT_EQ(r.status, c.status) << r.err;
  // The exact comparison uses r.out before any CR is removed. The help and version rows set
  // exact_out to false, so only output that may hold no CR is compared whole.
  if (c.exact_out) {
    EXPECT_EQ(r.out, render(c.out, language));
  }
  // Help and version are read by people: on Windows, its own line ends.
  bool for_people = std::find_if(c.args.begin(), c.args.end(), [](const std::string& arg) {
                      return arg == "--help" || arg == "--version";
                    }) != c.args.end();
  // This is a copy, so the CRs can be removed for the out_has search while r.out stays as the tool
  // wrote it.
  std::string out = r.out;
  // Under Wine, help and version must end every line in CR LF. There must be at least one LF,
  // exactly as many CRs as LFs, and never "\r\r", which would come from converting a line end
  // twice. "a\r\nb\r\n" passes, and "a\r\r\n" fails. The CRs are then dropped so that the expected
  // lines, written with "\n", can match.
  if (for_people && runs_windows_build()) {
    std::size_t lf = std::count(out.begin(), out.end(), '\n');
    EXPECT_GT(lf, 0u);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\r'), static_cast<std::ptrdiff_t>(lf))
        << "CR LF line ends";
    EXPECT_EQ(out.find("\r\r"), std::string::npos);
    std::erase(out, '\r');
  } else {
    // Every other output, and help on Linux, ends its lines with LF alone.
    EXPECT_EQ(out.find('\r'), std::string::npos) << "line ends are LF";
  }
  // Each expected line is rendered in the run's language and only has to appear somewhere in the
  // output. The order among the lines is not checked.
  for (const std::string& expected : c.out_has) {
    std::string line = render(expected, language);
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
  }
  // Lines of standard error are likewise found as substrings, in any order. That lets a row name
  // the messages it cares about and skip the rest.
  for (const std::string& expected : c.err) {
    std::string line = render(expected, language);
    EXPECT_NE(r.err.find(line), std::string::npos) << line << "\nin:\n" << r.err;
  }
  // Standard error ends its lines with LF on both builds, including under Wine.
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << "line ends are LF";
  // kNothing is a marker tree with a single entry. It is replaced by the test of an empty work/,
  // since no tree read from disk would ever equal it.
  if (c.work == kNothing) {
    EXPECT_EQ(read_tree(box.work()), Tree{});
  } else if (!c.work.empty()) {
    EXPECT_EQ(read_tree(box.work()), c.work);
  }
  // Every row, including the failing ones, must leave the game directory exactly as it was laid
  // out.
  EXPECT_EQ(fingerprint(box.source()), game_before) << "the game directory changed";
}

// Only the head of the message, which the rows use as a substring. SwappedLetters appends the
// unknown-command text right after it, so this head is what comes before the reason on that line.
const std::string kBadLine = said_head("kToolBadCommandLine");

// Parser failures exit with 2 and leave stdout empty. The help and version rows only look for
// lines, since their full text is long. -q before the command or after the operand keeps the
// listing on stdout. In DoubleDashAfterAPath, "-q" after "--" becomes a pattern that matches
// nothing: the heading is still printed, and the summary reads 1 list, 0 records, 0 bytes, 1
// failure. "e" is not accepted as a prefix of extract, and "lsit" is one slip from "list", so the
// message names the near command.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ToolRun,
    ::testing::Combine(
        ::testing::Values(
            // The parser's reasons come in the run's language too.
            ToolCase{"NoCommand",
                     game(),
                     {},
                     2,
                     "",
                     {kBadLine, said("cli.subcommand"), "bcdtool --help"}},
            ToolCase{"UnknownCommand", game(), {"frobnicate"}, 2, "", {kBadLine}},
            ToolCase{"ListWithoutPath",
                     game(),
                     {"list"},
                     2,
                     "",
                     {kBadLine, said("cli.required", {"PATH"})}},
            ToolCase{"UnknownOption",
                     game(),
                     {"list", "--bogus", "../src"},
                     2,
                     "",
                     {kBadLine, said("cli.extra", {"--bogus"})}},
            ToolCase{"OptionWithoutItsValue",
                     game(),
                     {"extract", "../src", "-o"},
                     2,
                     "",
                     {kBadLine, said("cli.missing_value", {"--out", "1", "DIR"})}},
            ToolCase{"UnknownLanguage",
                     game(),
                     {"--lang=fr", "list", "../src"},
                     2,
                     "",
                     {kBadLine, said("tool.bad_language", {"fr"})}},
            ToolCase{"OverwriteAndSkipTogether",
                     game(),
                     {"extract", "--overwrite", "--skip-existing", "../src"},
                     2,
                     "",
                     {kBadLine, said("cli.excludes", {"--overwrite", "--skip-existing"})},
                     true,
                     {},
                     kNothing},
            ToolCase{"PackWithoutFolder",
                     game(),
                     {"pack"},
                     2,
                     "",
                     {kBadLine, said("tool.pack_incomplete")}},
            ToolCase{"EmptyOutputFolder",
                     game(),
                     {"extract", "-o", "", "../src"},
                     2,
                     "",
                     {kBadLine},
                     true,
                     {},
                     kNothing},
            // Help in the run's language: the commands' and options'
            // descriptions, bcdpack's options under pack too.
            ToolCase{"Help",
                     game(),
                     {"--help"},
                     0,
                     "",
                     {},
                     false,
                     {"list", "test", "extract", said("help.about"), said("help.list"),
                      said("help.lang")}},
            ToolCase{"CommandHelp",
                     game(),
                     {"extract", "--help"},
                     0,
                     "",
                     {},
                     false,
                     {"--skip-existing", "--flat", "PATTERN", said("help.skip_existing"),
                      said("help.patterns")}},
            ToolCase{"PackHelp",
                     game(),
                     {"pack", "--help"},
                     0,
                     "",
                     {},
                     false,
                     {"--dry-run", said("help.pack_dry_run"), said("help.pack_folder")}},
            ToolCase{"Version", game(), {"--version"}, 0, "", {}, false, {"bcdtool "}},
            ToolCase{"QuietBeforeTheCommand",
                     game(),
                     {"-q", "list", "../src/data.bcl"},
                     0,
                     kListing,
                     {}},
            ToolCase{
                "QuietAfterTheOperand", game(), {"list", "../src/data.bcl", "-q"}, 0, kListing, {}},
            // "--" after an operand still ends the options: what follows is an operand.
            ToolCase{"DoubleDashAfterAPath",
                     game(),
                     {"list", "../src/data.bcl", "--", "-q"},
                     2,
                     said("kToolListHeading", {"../src/data.bcl", "../src/data.bcd"}),
                     {said("kToolNoMatch", {"-q"}), summary(1, 0, 0, 1)}},
            ToolCase{"DoubleDashAfterAPattern",
                     game(),
                     {"extract", "../src", "bg/*", "--", "ev/*"},
                     0,
                     shown("data/bg/title.bmp\n") + shown("data/ev/a.txt\n"),
                     {summary(1, 2, 7, 0)}},
            // An operand in brackets is a name or a pattern, never a list of values.
            ToolCase{
                "PathInBrackets",
                {file("work/[1.0]/data.bcl", kHeader + "data.bcd\r\n" + kRecords)},
                {"list", "[1.0]", "[a,b]"},
                2,
                "",
                {said("kToolNoMatch", {"[a,b]"}), summary(1, 0, 0, 1)},
                false,
                {said("kToolListHeading", {shown("[1.0]/data.bcl"), shown("[1.0]/data.bcd")})}},
            ToolCase{"PatternInBrackets",
                     game(),
                     {"extract", "../src", "[be][gv]"},
                     0,
                     shown("data/bg/title.bmp\n") + shown("data/ev/a.txt\n"),
                     {summary(1, 2, 7, 0)}},
            // The short verbs, as 7z has them.
            ToolCase{"ShortList", game(), {"l", "../src/data.bcl"}, 0, kListing, {}},
            ToolCase{"ShortTest", game(), {"t", "../src"}, 0, "", {summary(1, 3, 9, 0)}},
            ToolCase{
                "ShortExtract", game(), {"x", "../src", "ev/*"}, 0, shown("data/ev/a.txt\n"), {}},
            // A verb that names no command says so, with the nearest when it is
            // one slip away, after bcdtool's own options too.
            ToolCase{"SwappedLetters",
                     game(),
                     {"lsit", "../src"},
                     2,
                     "",
                     {kBadLine + said("tool.unknown_command_near", {"lsit", "list"}) +
                      " (bcdtool --help"}},
            ToolCase{"LetterLeftOut",
                     game(),
                     {"-q", "--strict", "extact", "../src"},
                     2,
                     "",
                     {said("tool.unknown_command_near", {"extact", "extract"})},
                     true,
                     {},
                     kNothing},
            ToolCase{
                "NoCommandNear",
                game(),
                {"frobnicate", "../src"},
                2,
                "",
                {kBadLine + said("tool.unknown_command", {"frobnicate"}) + " (bcdtool --help"}},
            ToolCase{"ShortVerbIsNoPrefix",
                     game(),
                     {"e", "../src"},
                     2,
                     "",
                     {kBadLine + said("tool.unknown_command", {"e"}) + " ("}},
            // The help of diff and patch, and the exit statuses, in the run's language.
            ToolCase{"PatchHelp",
                     game(),
                     {"patch", "apply", "--help"},
                     0,
                     "",
                     {},
                     false,
                     {said("help.patch_dry_run"), said("help.patch_and_game")}},
            ToolCase{"ExitStatusesInTheHelp",
                     game(),
                     {"--help"},
                     0,
                     "",
                     {},
                     false,
                     {said("help.exit_status"), said("help.strict"), said("help.diff"),
                      said("help.cat")}},
            ToolCase{"ListUsageShowsOnlyItsOperands",
                     game(),
                     {"list", "--help"},
                     0,
                     "",
                     {},
                     false,
                     {said("label.usage") + ": bcdtool list [" + said("label.options") +
                      "] PATH [PATTERN...]\n"}}),
        kLanguages),
    case_name);

// Which language a run speaks: --lang first, then BCDTOOL_LANG, then the
// first of LC_ALL, LC_MESSAGES and LANG that is set; English where none
// names a language the catalogs hold.
struct LanguageCase {
  // The row's name, which is also the test name, because the row carries its own language.
  std::string name;
  // Applied after the five language variables are cleared, so "LANG=ja_JP.UTF-8" here is the only
  // locale the run sees.
  std::vector<std::string> environment;  // NAME=VALUE, or NAME to remove it
  // Options placed before "list" or "--help" in both runs, such as "--lang", "ja" given as two
  // arguments.
  std::vector<std::string> options;      // before the command
  // The language expected in both the failure message and the help.
  Language spoken;
  std::string not_under_wine = {};
};

// Prints only the row's name in googletest's reports.
void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << c.name;
}

// Unlike ToolRun, a row here is not combined with kLanguages, because the row itself decides which
// language is expected.
class ToolLanguage : public ::testing::TestWithParam<LanguageCase> {};

// The run makes two checks in one sandbox: a failure on standard error and the help on standard
// output. Both must come out in the language the row expects.
TEST_P(ToolLanguage, FailureAndHelpSpeakIt) {
  const LanguageCase& c = GetParam();
  if (runs_windows_build() && !c.not_under_wine.empty()) GTEST_SKIP() << c.not_under_wine;
  Sandbox box;
  box.lay_out(box.root(), game());
  RunOptions options;
  // The five variables are listed by name alone, which the environment field treats as removals,
  // so a locale set on the host cannot decide the language. The row's own settings are appended
  // after these removals.
  options.environment = {"BCDTOOL_LANG", "LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
  options.environment.insert(options.environment.end(), c.environment.begin(), c.environment.end());
  std::vector<std::string> args = c.options;
  // A path that does not exist gives a failure whose full text depends on the language, with exit
  // status 2.
  args.insert(args.end(), {"list", "../nothing"});
  RunResult r = bcdtool(args, box.work(), options);
  EXPECT_EQ(r.status, 2);
  // Standard error is compared whole: the open-failure line and the summary of 1 list, 0 records,
  // 0 bytes and 1 failure, both rendered in the expected language, with nothing else.
  EXPECT_EQ(r.err,
            render(said("kToolOpenFailed", {"../nothing", missing_file()}) + summary(1, 0, 0, 1),
                   c.spoken));
  // The options are copied again from the row, because the arguments of the first run end with
  // "list" and "../nothing".
  args = c.options;
  args.push_back("--help");
  r = bcdtool(args, box.work(), options);
  // The help's description of extract has to be in the expected language, so --help follows the
  // same choice as the messages.
  EXPECT_NE(r.out.find(render(said("help.extract"), c.spoken)), std::string::npos) << r.out;
}

// Wine takes the user's language from LANG and LC_* in its own way.
const std::string kLocaleOnLinux = "the locale variables are read by the Linux build";

// LastOptionCounts expects ja from "--lang=en" followed by "--lang=ja". FirstSetVariableDecides
// expects en, because LC_ALL=C is set and comes before LANG. UnknownVariableLeavesTheLocale
// ignores BCDTOOL_LANG=xx and falls through to LANG=ja_JP. MessagesLocale takes ja from
// LC_MESSAGES even though LANG names English. French falls back to English. The name generator
// uses the row's name alone.
INSTANTIATE_TEST_SUITE_P(
    Choice, ToolLanguage,
    ::testing::Values(
        LanguageCase{"NothingSetIsEnglish", {}, {}, Language::en},
        LanguageCase{"VariableJapanese", {"BCDTOOL_LANG=ja"}, {}, Language::ja},
        LanguageCase{"OptionOverVariable", {"BCDTOOL_LANG=ja"}, {"--lang=en"}, Language::en},
        LanguageCase{"OptionAsTwoArguments", {"BCDTOOL_LANG=en"}, {"--lang", "ja"}, Language::ja},
        LanguageCase{"LastOptionCounts", {}, {"--lang=en", "--lang=ja"}, Language::ja},
        LanguageCase{
            "VariableOverLocale", {"LANG=ja_JP.UTF-8", "BCDTOOL_LANG=en"}, {}, Language::en},
        LanguageCase{"UnknownVariableLeavesTheLocale",
                     {"LANG=ja_JP.UTF-8", "BCDTOOL_LANG=xx"},
                     {},
                     Language::ja,
                     kLocaleOnLinux},
        LanguageCase{"JapaneseLocale", {"LANG=ja_JP.UTF-8"}, {}, Language::ja, kLocaleOnLinux},
        LanguageCase{"FirstSetVariableDecides",
                     {"LC_ALL=C", "LANG=ja_JP.UTF-8"},
                     {},
                     Language::en,
                     kLocaleOnLinux},
        LanguageCase{"MessagesLocale",
                     {"LC_MESSAGES=ja_JP.eucJP", "LANG=en_US.UTF-8"},
                     {},
                     Language::ja,
                     kLocaleOnLinux},
        LanguageCase{"OtherLanguageIsEnglish", {"LANG=fr_FR.UTF-8"}, {}, Language::en}),
    [](const auto& info) { return info.param.name; });

// In RecordsBcdunpackRefuses, a negative size, an offset of 2147483648 and a name ending in a
// backslash are each a failure. a.txt is still listed, giving the summary 1, 1, 1, 3. A 0xFF byte
// that is not Shift_JIS is shown as \xFF with status 0. In JsonMarksTheTexts, the archive is 8 + 3
// + 4 + 5 = 20 bytes. s.txt (Shift_JIS with CR LF) and c.txt ("abc\r\n") are texts. l.txt has LF
// only, and b.bin is binary. cut.txt starts at offset 18 and needs 4 bytes, so it runs past byte
// 20 and is not a text. The 24 bytes are the sizes added up.
INSTANTIATE_TEST_SUITE_P(
    List, ToolRun,
    ::testing::Combine(
        ::testing::Values(
            ToolCase{"OneListFile",
                     game(),
                     {"list", "../src/data.bcl"},
                     0,
                     kListing,
                     {summary(1, 3, 9, 0)}},
            ToolCase{"GameDirectory",
                     game(),
                     {"list", "../src"},
                     0,
                     said("kToolListHeading", {in_src("data.bcl"), in_src("data.bcd")}) + kListed,
                     {summary(1, 3, 9, 0)}},
            ToolCase{"WithoutTheArchive",
                     {file("src/data.bcl", kHeader + "data.bcd\r\n" + kRecords)},
                     {"list", "../src/data.bcl"},
                     0,
                     kListing,
                     {summary(1, 3, 9, 0)}},
            ToolCase{
                "MissingPath",
                game(),
                {"list", "../nothing"},
                2,
                "",
                {said("kToolOpenFailed", {"../nothing", missing_file()}), summary(1, 0, 0, 1)}},
            ToolCase{"DirectoryWithoutListFile",
                     {dir("src/empty")},
                     {"list", "../src/empty"},
                     2,
                     "",
                     {said("kToolNoListFile", {"../src/empty"}), summary(0, 0, 0, 1)}},
            ToolCase{"NoListFile",
                     {file("src/data.bcl", "just text\r\n")},
                     {"list", "../src/data.bcl"},
                     2,
                     "",
                     {said("kUnknownFormat", {"../src/data.bcl"})}},
            ToolCase{"RecordsBcdunpackRefuses",
                     game(rec("a.txt", "0", "1") + rec("neg", "0", "-1") +
                          rec("big", "2147483648", "1") + rec("sub\\", "0", "1")),
                     {"list", "../src/data.bcl"},
                     2,
                     "",
                     {said("kToolBadRecord", {"../src/data.bcl", "neg"}),
                      said("kToolBadRecord", {"../src/data.bcl", "big"}),
                      said("kToolBadRecord", {"../src/data.bcl", "sub\\"}), summary(1, 1, 1, 3)},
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
            // --text reads the archive to tell the game's texts, as extract
            // --text takes them, from the rest.
            ToolCase{
                "JsonMarksTheTexts",
                game(rec("s.txt", "0", "8") + rec("b.bin", "8", "3") + rec("l.txt", "11", "4") +
                         rec("c.txt", "15", "5") + rec("cut.txt", "18", "4"),
                     sjis("日本語\r\n") + std::string("\x82\x00\xFF", 3) + "abc\nabc\r\n"),
                {"list", "--json", "--text", "../src/data.bcl"},
                0,
                json_line("s.txt", 0, 8, true) + json_line("b.bin", 8, 3, false) +
                    json_line("l.txt", 11, 4, false) + json_line("c.txt", 15, 5, true) +
                    json_line("cut.txt", 18, 4, false),
                {summary(1, 5, 24, 0)}},
            ToolCase{"TextNeedsJson",
                     game(),
                     {"list", "--text", "../src"},
                     2,
                     "",
                     {kBadLine, said("cli.requires", {"--text", "--json"})}},
            ToolCase{"JsonTextNeedsTheArchive",
                     {file("src/data.bcl", kHeader + "data.bcd\r\n" + kRecords)},
                     {"list", "--json", "--text", "../src/data.bcl"},
                     2,
                     "",
                     {said("kToolArchiveMissing",
                           {"../src/data.bcl", "../src/data.bcd", missing_file()})}},
            ToolCase{"ListCutShort",
                     game(rec("a.txt", "0", "1") + "[b.txt]\r\n1\r\n"),
                     {"list", "../src/data.bcl"},
                     2,
                     "",
                     {said("kCutRecord", {"../src/data.bcl"})},
                     false,
                     {"a.txt\n"}}),
        kLanguages),
    case_name);

// In MissingArchiveOfOneListOfSeveral, voice.bcl shares data.bcd and only omake.bcd is missing,
// giving 3 lists, 2 × 3 records, 2 × 9 bytes and 1 failure. ArchiveTooShort needs bytes 7 and 8
// for テスト.txt, but the archive has 8 bytes, so all 3 records are counted but only 4 + 3 = 7 bytes.
// An empty member at offset 100 passes. In NamesThatLeaveTheFolder, the six names that climb up,
// start at the root, carry a drive, name the CON device, double a separator or use "..." are
// refused. Only ok.txt's byte is counted: 7 records, 1 byte, 6 failures.
INSTANTIATE_TEST_SUITE_P(
    Test, ToolRun,
    ::testing::Combine(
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
                     {said("kToolArchiveMissing",
                           {"../src/data.bcl", "../src/data.bcd", missing_file()}),
                      summary(1, 0, 0, 1)}},
            // Of a game's several lists, the one whose archive is missing is named.
            ToolCase{"MissingArchiveOfOneListOfSeveral",
                     plus(game(), {file("src/omake.bcl", kHeader + "omake.bcd\r\n" + kRecords),
                                   file("src/voice.bcl", kHeader + "data.bcd\r\n" + kRecords)}),
                     {"test", "../src"},
                     2,
                     "",
                     {said("kToolArchiveMissing",
                           {in_src("omake.bcl"), in_src("omake.bcd"), missing_file()}),
                      summary(3, 6, 18, 1)}},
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
                     {said("kToolOutsideArchive", {"../src/data.bcl", "テスト.txt"}),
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
                     {said("kToolBadRecord", {"../src/data.bcl", "a.txt"})}},
            ToolCase{"NamesThatLeaveTheFolder",
                     game(rec("..\\up.txt", "0", "1") + rec("\\root.txt", "0", "1") +
                          rec("C:drive.txt", "0", "1") + rec("bg\\CON.txt", "0", "1") +
                          rec("bg\\\\twice.txt", "0", "1") + rec("bg\\...\\dots.txt", "0", "1") +
                          rec("ok.txt", "0", "1")),
                     {"test", "../src/data.bcl"},
                     2,
                     "",
                     {said("kToolUnsafeName", {"../src/data.bcl", "..\\up.txt"}),
                      said("kToolUnsafeName", {"../src/data.bcl", "\\root.txt"}),
                      said("kToolUnsafeName", {"../src/data.bcl", "C:drive.txt"}),
                      said("kToolUnsafeName", {"../src/data.bcl", "bg\\CON.txt"}),
                      said("kToolUnsafeName", {"../src/data.bcl", "bg\\\\twice.txt"}),
                      said("kToolUnsafeName", {"../src/data.bcl", "bg\\...\\dots.txt"}),
                      summary(1, 7, 1, 6)}}),
        kLanguages),
    case_name);

// A folder packed over the list and archive made from it before: folder mode
// warns that the old list's order and folders are not kept.
std::vector<Node> repack() {
  // work/ already holds the folder and a pair named after it: a list with no records and an empty
  // archive. Packing "data" without -o targets that pair, which is why the rows that replace it
  // give -f.
  return {file("work/data/a.txt", "A"), file("work/data.bcl", kHeader + "data.bcd\r\n"),
          file("work/data.bcd", "")};
}

// Only the head of the warning is used, so the row does not depend on the paths the rest of the
// warning names.
const std::string kRepackWarning = said_head("kListWithoutTemplate");

// Warnings are no failure: --strict, before or after the command, makes
// them end the run with 1, and a failure keeps its 2.
INSTANTIATE_TEST_SUITE_P(
    Strict, ToolRun,
    ::testing::Combine(
        ::testing::Values(ToolCase{"WarningAloneIsSuccess",
                                   repack(),
                                   {"pack", "-f", "data"},
                                   0,
                                   "",
                                   {kRepackWarning},
                                   false},
                          ToolCase{"WarningUnderStrict",
                                   repack(),
                                   {"--strict", "pack", "-f", "data"},
                                   1,
                                   "",
                                   {kRepackWarning},
                                   false},
                          ToolCase{"StrictAfterTheCommand",
                                   repack(),
                                   {"pack", "-f", "data", "--strict"},
                                   1,
                                   "",
                                   {kRepackWarning},
                                   false},
                          ToolCase{"StrictWithoutWarnings",
                                   game(),
                                   {"--strict", "test", "../src"},
                                   0,
                                   "",
                                   {summary(1, 3, 9, 0)}},
                          ToolCase{
                              "StrictTestOfAWindowsName",
                              game(rec("star*.txt", "0", "1")),
                              {"--strict", "test", "../src/data.bcl"},
                              1,
                              "",
                              {said("kToolWindowsRefusesName", {"../src/data.bcl", "star*.txt"}),
                               summary(1, 1, 1, 0)},
                              true,
                              {},
                              {},
                              "the name is a failure on Windows"},
                          ToolCase{"FailureAndWarningUnderStrict",
                                   game(rec("star*.txt", "0", "1") + rec("far.txt", "100", "1")),
                                   {"--strict", "test", "../src/data.bcl"},
                                   2,
                                   "",
                                   {said("kToolOutsideArchive", {"../src/data.bcl", "far.txt"})}}),
        kLanguages),
    case_name);

// Names in folders, nested, Japanese, and ones whose second byte is a
// backslash (ソ and 表), all one byte at offset 0.
const std::vector<std::string> kPatternNames = {"bg\\title.bmp",   "ev\\a.txt",  "テスト.txt",
                                                "scr\\sub\\b.txt", "scr\\c.txt", "scr\\ev\\d.bmp",
                                                "ソ\\表.txt",      "[x].txt"};

// Every name is one byte long at offset 0 of a one-byte archive, so each line of the listing reads
// "1 0" and each member adds exactly one to both counts.
std::vector<Node> pattern_game() {
  std::string records;
  for (const std::string& n : kPatternNames) records += rec(name(n), "0", "1");
  return game(records, "A");
}

// The listing of pattern_game() with only `names` (given with "/").
std::string listed(const std::vector<std::string>& names) {
  // The heading names the list as typed, as kListing does. The names that follow are the only part
  // that changes from row to row.
  std::string out = said("kToolListHeading", {"../src/data.bcl", "../src/data.bcd"});
  // shown() turns every "/" of the given name, including the one in "ソ/表.txt", into the Windows
  // build's backslash. The leading columns are size 1 and offset 0 for every member.
  for (const std::string& n : names) out += shown("         1          0 " + n + "\n");
  return out;
}

ToolCase listing_case(std::string case_name, std::string pattern, std::vector<std::string> names) {
  // Because each member is one byte, the record count and the byte count are the same number. Two
  // names give summary(1, 2, 2, 0).
  int count = static_cast<int>(names.size());
  return ToolCase{std::move(case_name),
                  pattern_game(),
                  {"list", "../src/data.bcl", std::move(pattern)},
                  0,
                  listed(names),
                  {summary(1, count, count, 0)}};
}

// The same table on Linux and, under Wine, on Windows: a pattern without a
// separator finds a name in any folder, one with a separator is the whole
// path from the archive's folder.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ToolRun,
    ::testing::Combine(
        ::testing::Values(
            listing_case("NameAloneInAnyFolder", "*.txt",
                         {"ev/a.txt", "テスト.txt", "scr/sub/b.txt", "scr/c.txt", "ソ/表.txt",
                          "[x].txt"}),
            listing_case("WholeNameAlone", "title.bmp", {"bg/title.bmp"}),
            listing_case("FolderNameAnywhere", "ev", {"ev/a.txt", "scr/ev/d.bmp"}),
            listing_case("SeparatorMakesItTheWholePath", "scr/*.txt", {"scr/c.txt"}),
            listing_case("LeadingSeparatorAnchorsAName", "/ev", {"ev/a.txt"}),
            listing_case("BackslashSeparatesToo", "scr\\sub\\*", {"scr/sub/b.txt"}),
            listing_case("DoubleStarCrossesFolders", "scr/**.txt", {"scr/sub/b.txt", "scr/c.txt"}),
            listing_case("DoubleStarSlashIsAnyFolders", "**/ev/*", {"ev/a.txt", "scr/ev/d.bmp"}),
            listing_case("BracketsAreASet", "[be][gv]/*", {"bg/title.bmp", "ev/a.txt"}),
            listing_case("BracketInASetIsLiteral", "[[]x].txt", {"[x].txt"}),
            listing_case("JapaneseName", "テ*", {"テスト.txt"}),
            listing_case("SecondByteBackslashIsNoSeparator", "表.txt", {"ソ/表.txt"}),
            listing_case("JapaneseFolder", "ソ/*", {"ソ/表.txt"}),
            ToolCase{"ListPatternMatchingNothing",
                     pattern_game(),
                     {"list", "../src/data.bcl", "title.bmp", "none*"},
                     2,
                     listed({"bg/title.bmp"}),
                     {said("kToolNoMatch", {"none*"}), summary(1, 1, 1, 1)}},
            // Only the members chosen are checked: the one past the archive's end
            // is not among them.
            ToolCase{"TestChecksOnlyTheMembersChosen",
                     game(rec("ev\\a.txt", "0", "1") + rec("far.txt", "100", "1"), "A"),
                     {"test", "../src/data.bcl", "ev/"},
                     0,
                     "",
                     {summary(1, 1, 1, 0)}},
            ToolCase{"TestOfAllFindsIt",
                     game(rec("ev\\a.txt", "0", "1") + rec("far.txt", "100", "1"), "A"),
                     {"test", "../src/data.bcl"},
                     2,
                     "",
                     {said("kToolOutsideArchive", {"../src/data.bcl", "far.txt"})}}),
        kLanguages),
    case_name);

// Where the user is one step off, the message after the failure says how.
INSTANTIATE_TEST_SUITE_P(
    Hints, ToolRun,
    ::testing::Combine(
        ::testing::Values(ToolCase{"ArchiveGivenForItsList",
                                   plus(game(), {file("work/data/a.txt", "A")}),
                                   {"pack", "-n", "-l", "../src/data.bcd", "data"},
                                   2,
                                   "",
                                   {said("kUnknownFormat", {"data.bcd"}),
                                    said("kHintListNotArchive", {"../src/data.bcd"}),
                                    said("kNothingWritten")}},
                          // The folder the game was unpacked into, given for the game.
                          ToolCase{"FolderAboveTheGame",
                                   {file("src/game/data.bcl", kHeader + "data.bcd\r\n" + kRecords),
                                    file("src/game/data.bcd", kArchive), dir("src/other")},
                                   {"extract", "../src"},
                                   2,
                                   "",
                                   {said("kToolNoListFile", {"../src"}) +
                                        said("kHintListsOneFolderDown", {in_src("game")}),
                                    summary(0, 0, 0, 1)},
                                   true,
                                   {},
                                   kNothing}),
        kLanguages),
    case_name);

// The work/ tree after a full extract, where "<dir>" marks a folder. Each member's bytes are those
// of kArchive at its offset and size, and the folders from the list's names are kept.
const Tree kExtracted = {
    {"data", "<dir>"},    {"data/bg", "<dir>"},     {"data/bg/title.bmp", "AAAA"},
    {"data/ev", "<dir>"}, {"data/ev/a.txt", "BBB"}, {"data/テスト.txt", "CC"}};

// A full extract prints one line per written file, in list order, relative to the folder the run
// is in.
const std::string kWrittenLines =
    shown("data/bg/title.bmp\n") + shown("data/ev/a.txt\n") + shown("data/テスト.txt\n");

// In NoListOfTheGameFolderIsWrittenOver, mod.bcl's member would land on ../src/data/b.bcd, the
// archive that b.bcl names. Even with --overwrite this fails with EEXIST, and the summary counts 0
// records. In FileWhereAnotherHasItsFolder, the clash comes both ways, bg\a.txt before bg and ev
// before ev\b.txt, and the bytes counted are 4 + 3. ExistingFileKeptByDefault fails with 1 kept,
// counting 3 + 2 bytes. ExistingFileReplacedByRename relies on kept.bmp, a hard link that still
// reads "mine", to show the name was replaced and the old file's data not written over. With -o
// "..", the output folder would be ../src itself, and that gives EEXIST.
INSTANTIATE_TEST_SUITE_P(
    Extract, ToolRun,
    ::testing::Combine(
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
            ToolCase{"NoListOfTheGameFolderIsWrittenOver",
                     {file("src/b.bcl", kHeader + "data\\b.bcd\r\n" + rec("x.txt", "0", "3")),
                      file("src/data/b.bcd", "XYZ"),
                      file("src/mod.bcl", kHeader + "data.mod.bcd\r\n" + rec("b.bcd", "0", "4")),
                      file("src/data.mod.bcd", "EVIL")},
                     {"extract", "--overwrite", "-o", "../src", "../src/mod.bcl"},
                     2,
                     "",
                     {said("kToolCreateFailed", {"../src/mod.bcl", "b.bcd",
                                                 "../src" + shown("/data/b.bcd"), reason(EEXIST)}),
                      summary(1, 0, 0, 1)}},
            // Shift_JIS texts (ASCII with CR LF among them) come out as UTF-8;
            // binary members and ASCII with LF byte for byte.
            ToolCase{"TextsAsUtf8",
                     game(rec("s.txt", "0", "8") + rec("b.bin", "8", "3") +
                              rec("l.txt", "11", "4") + rec("c.txt", "15", "5"),
                          sjis("日本語\r\n") + std::string("\x82\x00\xFF", 3) + "abc\nabc\r\n"),
                     {"extract", "--text", "../src"},
                     0,
                     "",
                     {said("kToolTextsConverted", {"2"})},
                     false,
                     {},
                     {{"data", "<dir>"},
                      {"data/s.txt", "日本語\r\n"},
                      {"data/b.bin", std::string("\x82\x00\xFF", 3)},
                      {"data/l.txt", "abc\n"},
                      {"data/c.txt", "abc\r\n"}}},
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
                     {clash("bg\\a.txt", "ev\\a.txt"), summary(1, 1, 4, 1)},
                     true,
                     {},
                     {{"data", "<dir>"}, {"data/a.txt", "AAAA"}}},
            ToolCase{"TwoRecordsOnePath",
                     game(rec("bg\\a.txt", "0", "4") + rec("bg/a.txt", "4", "3")),
                     {"extract", "../src"},
                     2,
                     shown("data/bg/a.txt\n"),
                     {clash("bg\\a.txt", "bg/a.txt")},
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
                     {clash("bg\\a.txt", "bg"), clash("ev", "ev\\b.txt"), summary(1, 2, 7, 2)},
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
                     {"extract", "../src", "*/*.txt"},
                     0,
                     shown("data/ev/a.txt\n"),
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
                     {said("kToolNoMatch", {"nothing*"}), summary(1, 1, 3, 1)}},
            ToolCase{"NamesThatLeaveTheFolderAreRefused",
                     game(rec("..\\up.txt", "0", "1") + rec("\\root.txt", "0", "1") +
                          rec("C:drive.txt", "0", "1") + rec("bg\\nul", "0", "1") +
                          rec("ok.txt", "0", "1")),
                     {"extract", "../src/data.bcl"},
                     2,
                     shown("data/ok.txt\n"),
                     {said("kToolUnsafeName", {"../src/data.bcl", "..\\up.txt"}),
                      said("kToolUnsafeName", {"../src/data.bcl", "\\root.txt"}),
                      said("kToolUnsafeName", {"../src/data.bcl", "C:drive.txt"}),
                      said("kToolUnsafeName", {"../src/data.bcl", "bg\\nul"})},
                     true,
                     {},
                     {{"data", "<dir>"}, {"data/ok.txt", "A"}}},
            // The member cut short is a failure: no line for it, its bytes not counted.
            ToolCase{"ArchiveEndsInsideAMember",
                     game(kRecords, "AAAABBBC"),
                     {"extract", "../src"},
                     2,
                     shown("data/bg/title.bmp\n") + shown("data/ev/a.txt\n"),
                     {said("kToolMemberCut",
                           {in_src("data.bcl"), "テスト.txt", shown("data/テスト.txt")}),
                      summary(1, 2, 7, 1)}},
            ToolCase{"MissingArchive",
                     {file("src/data.bcl", kHeader + "data.bcd\r\n" + kRecords)},
                     {"extract", "../src"},
                     2,
                     "",
                     {said("kToolArchiveMissing",
                           {in_src("data.bcl"), in_src("data.bcd"), missing_file()})},
                     true,
                     {},
                     kNothing},
            ToolCase{"ExistingFileKeptByDefault",
                     plus(game(), {file("work/data/bg/title.bmp", "mine")}),
                     {"extract", "../src"},
                     2,
                     shown("data/ev/a.txt\n") + shown("data/テスト.txt\n"),
                     {said("kToolMemberExists",
                           {in_src("data.bcl"), "bg\\title.bmp", shown("data/bg/title.bmp")}),
                      summary(1, 2, 5, 1), said("kToolKeptExisting", {"1"})},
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
                     {summary(1, 2, 5, 0), said("kToolKeptExisting", {"1"})},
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
                     {said("kToolFolderFailed",
                           {in_src("src.bcl"), "a.txt", shown("../src"), reason(EEXIST)})}},
            ToolCase{"LinkInTheWayIsNotFollowed",
                     plus(game(), {symlink("work/data/bg", "../../src")}),
                     {"extract", "../src", "bg/*"},
                     2,
                     "",
                     {said("kToolFolderFailed", {"../src/data.bcl", "bg\\title.bmp",
                                                 shown("data/bg"), reason(ENOTDIR)})},
                     true,
                     {},
                     {},
                     "Wine shows a Unix symbolic link as a plain folder"}),
        kLanguages),
    case_name);

// Two scripts: ≒ as the NEC row writes it and あ, then 台詞, each with CR LF.
const std::string kTexts = "\x87\x90\x82\xA0\r\n" + sjis("台詞\r\n");

// The game of game() extracted in folders, with ev\a.txt edited.
const std::vector<Node> kEditedInFolders = {file("work/data/bg/title.bmp", "AAAA"),
                                            file("work/data/ev/a.txt", "CCCCC"),
                                            file("work/data/テスト.txt", "CC")};
// kEditedInFolders as read back from work/: ev/a.txt has grown from 3 bytes to the 5 bytes
// "CCCCC", and the other files match kExtracted.
const Tree kEditedTree = {
    {"data", "<dir>"},    {"data/bg", "<dir>"},       {"data/bg/title.bmp", "AAAA"},
    {"data/ev", "<dir>"}, {"data/ev/a.txt", "CCCCC"}, {"data/テスト.txt", "CC"}};

// std::map::insert keeps an entry whose key is already present, so `more` can only add paths. It
// cannot change the content of one already in `tree`.
Tree plus_files(Tree tree, const Tree& more) {
  tree.insert(more.begin(), more.end());
  return tree;
}

INSTANTIATE_TEST_SUITE_P(
    Pack, ToolRun,
    ::testing::Combine(
        ::testing::Values(
            ToolCase{"FolderPacked",
                     {file("src/ed/a.txt", "x"), dir("work/out")},
                     {"pack", "-o", "out", "../src/ed"},
                     0,
                     said("kMemberName", {"a.txt"}) + said("kMemberSize", {"1"}),
                     {said("kPackDone"), said("kPackSummary", {"1", "1"})}},
            ToolCase{"ExistingTargetRefused",
                     {file("src/ed/a.txt", "x"), file("work/out/ed.bcl", "old")},
                     {"pack", "-o", "out", "../src/ed"},
                     2,
                     "",
                     {said_head("kAlreadyExists"), said("kNothingWritten")}},
            ToolCase{"UnknownOption",
                     plus(game(), kEditedInFolders),
                     {"pack", "--bogus", "-l", "../src/data.bcl", "data"},
                     2,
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
                     said("kPlanKept", {"bg\\title.bmp", "4"}) +
                         said("kPlanChanged", {"ev\\a.txt", "5"}) +
                         said("kPlanKept", {"テスト.txt", "2"}),
                     {said("kLayoutFolders", {"data"}), said("kPlanTotals", {"2", "1", "0"}),
                      said("kPlanSizes", {"11", "9"}), said("kDryRunDone")},
                     true,
                     {},
                     kEditedTree},
            ToolCase{"FolderLayoutPacked",
                     plus(game(), kEditedInFolders),
                     {"pack", "-o", ".", "-l", "../src/data.bcl", "data"},
                     0,
                     "",
                     {said("kLayoutFolders", {"data"}), said("kPackDone"),
                      said("kPackSummary", {"3", "11"})},
                     false,
                     {said("kMemberName", {"title.bmp"}) + said("kMemberSize", {"4"}),
                      said("kMemberName", {"a.txt"}) + said("kMemberSize", {"5"})},
                     plus_files(kEditedTree, {{"data.bcl", kHeader + "data.bcd\r\n" +
                                                               rec("bg\\title.bmp", "0", "4") +
                                                               rec("ev\\a.txt", "4", "5") +
                                                               rec(name("テスト.txt"), "9", "2")},
                                              {"data.bcd", "AAAACCCCCCC"}})},
            // A script extracted with --text and edited goes back as Shift_JIS:
            // the unchanged one keeps its ≒ of the NEC row, the edited one
            // loses its byte-order mark and gets CR LF again, each said.
            ToolCase{"TextGoesBackAsShiftJis",
                     plus(game(rec("s.txt", "0", "6") + rec("t.txt", "6", "6"), kTexts),
                          {file("work/data/s.txt", "≒あ\r\n"),
                           file("work/data/t.txt", "\xEF\xBB\xBF台詞\n新\n")}),
                     {"pack", "--text", "-o", ".", "-l", "../src/data.bcl", "data"},
                     0,
                     "",
                     {said("kTextReturned", {"data\\t.txt"}),
                      said("kTextByteOrderMarkDropped", {"data\\t.txt"}),
                      said("kTextCrlfRestored", {"data\\t.txt"}), said("kPackDone")},
                     false,
                     {},
                     {{"data", "<dir>"},
                      {"data/s.txt", "≒あ\r\n"},
                      {"data/t.txt", "\xEF\xBB\xBF台詞\n新\n"},
                      {"data.bcl",
                       kHeader + "data.bcd\r\n" + rec("s.txt", "0", "6") + rec("t.txt", "6", "10")},
                      {"data.bcd", kTexts.substr(0, 6) + sjis("台詞\r\n新\r\n")}}},
            // Each character Shift_JIS lacks is named with its line and column,
            // in the dry run as in the real one, and nothing is written.
            ToolCase{"TextWithCharactersShiftJisLacks",
                     plus(game(rec("s.txt", "0", "6") + rec("t.txt", "6", "6"), kTexts),
                          {file("work/data/t.txt", "台詞\r\nA – é\r\n")}),
                     {"pack", "-n", "--text", "-o", ".", "-l", "../src/data.bcl", "data"},
                     2,
                     "",
                     {said("kTextUnencodable", {"data\\t.txt", "2", "3", "–", "2013"}),
                      said("kTextUnencodable", {"data\\t.txt", "2", "5", "é", "00E9"}),
                      said("kNothingWritten")},
                     true,
                     {},
                     {{"data", "<dir>"}, {"data/t.txt", "台詞\r\nA – é\r\n"}}},
            ToolCase{"TextNeedsAList",
                     game(),
                     {"pack", "--text", "data"},
                     2,
                     "",
                     {kBadLine, said("tool.pack_incomplete")}},
            // Warnings go to standard error, and the pack goes on.
            ToolCase{"WarningsGoOnWithTheRun",
                     {file("src/data.bcl", kHeader + "data.bcd\r\n" + rec("s.txt", "0", "8")),
                      file("src/data.bcd", name("台詞\r\n") + "ab"),
                      file("work/data/s.txt", "台詞です\n")},
                     {"pack", "-o", ".", "-l", "../src/data.bcl", "data"},
                     0,
                     "",
                     {said_head("kUtf8Text"), said_head("kLineEndsChanged"), said("kUtf8TextHint"),
                      said("kPackDone")},
                     false}),
        kLanguages),
    case_name);

// -q leaves standard error to failures and warnings: no summary.
// The cases below run in Japanese, the language the harness gives bcdtool.
std::string ja_summary(int lists, int records, int bytes, int failures) {
  // These helpers render in Japanese because the tests below run bcdtool without in_language.
  return render(summary(lists, records, bytes, failures), Language::ja);
}

// The same defaults as clash, which name data.bcl for both records as a scan of ../src finds it.
std::string ja_clash(const std::string& first, const std::string& second,
                     const std::string& first_list = in_src("data.bcl"),
                     const std::string& second_list = in_src("data.bcl")) {
  return render(clash(first, second, first_list, second_list), Language::ja);
}

// Used with `list -q`: the listing itself goes to standard output, so -q does not remove it.
const std::string kJaListing = render(kListing, Language::ja);

// The extra record "bad" has offset -1, so each run has exactly one failure and exits with status
// 2.
TEST(ToolQuiet, KeepsOnlyFailuresAndWarnings) {
  Sandbox box;
  box.lay_out(box.root(), game(kRecords + rec("bad", "-1", "1")));
  RunResult r = bcdtool({"-q", "extract", "../src/data.bcl"}, box.work());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Standard error holds the failure line and nothing else. The summary, which a run without -q
  // would add, is absent.
  EXPECT_EQ(r.err, "不正なエントリです [../src/data.bcl] [bad]\n");
  // kExtracted has six entries, three folders and three files, so every good member was still
  // written despite the failure.
  EXPECT_EQ(read_tree(box.work()).size(), kExtracted.size());
  // -q placed after the command, with the listing still expected in full on standard output.
  r = bcdtool({"list", "-q", "../src/data.bcl"}, box.work());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, kJaListing);
}

// -q on a pack: its warnings and failures stay, its notices go.
TEST(ToolQuiet, PackKeepsItsWarnings) {
  // The archive is 6 bytes of Shift_JIS "台詞\r\n" plus "ab", matching the record size of 8. The
  // edited s.txt is UTF-8 with LF, which gives the two warnings and the hint.
  Sandbox box;
  box.lay_out(box.root(), {file("src/data.bcl", kHeader + "data.bcd\r\n" + rec("s.txt", "0", "8")),
                           file("src/data.bcd", name("台詞\r\n") + "ab"),
                           file("work/data/s.txt", "台詞です\n")});
  RunResult r = bcdtool({"pack", "-q", "-o", ".", "-l", "../src/data.bcl", "data"}, box.work());
  EXPECT_EQ(r.status, 0);
  // Standard error is exactly the two warnings and the hint. The done line and the summary, which
  // WarningsGoOnWithTheRun finds without -q, are dropped.
  EXPECT_EQ(r.err,
            "警告: UTF-8 のテキストです (ゲームは Shift_JIS で読みます) [data\\s.txt]\n"
            "警告: 改行が CR LF から LF に変わりました [data\\s.txt]\n"
            "--text を付けると UTF-8 のテキストを Shift_JIS に戻して作成します\n");
  // Warnings do not stop the pack: the archive is written and the status is 0.
  EXPECT_TRUE(fs::exists(box.work() / "data.bcd"));
}

// The letter case of names: one file on Windows, two on Linux.
TEST(ToolExtract, NamesEqualButForLetterCase) {
  // The two records differ only in the case of the folder and the file name. That makes one path
  // on Windows and two on Linux.
  Sandbox box;
  box.lay_out(box.root(), game(rec("bg\\A.txt", "0", "4") + rec("BG\\a.txt", "4", "3")));
  RunResult r = bcdtool({"extract", "../src"}, box.work());
  if (runs_windows_build()) {
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(ja_clash("bg\\A.txt", "BG\\a.txt")), std::string::npos) << r.err;
  } else {
    EXPECT_EQ(r.status, 0) << r.err;
    // On Linux both folders, bg and BG, exist side by side, each holding its own member.
    EXPECT_EQ(read_tree(box.work() / "data"),
              (Tree{{"bg", "<dir>"}, {"bg/A.txt", "AAAA"}, {"BG", "<dir>"}, {"BG/a.txt", "BBB"}}));
  }
}

// Two lists over one archive, as a bonus list reading the main archive:
// omake.bcl lists b.txt and bg\p.bmp (as bg/p.bmp) at the same bytes of
// data.bcd as data.bcl, and d.txt of its own.
std::vector<Node> shared_archive_game(const std::string& omake_records = rec("b.txt", "2", "2") +
                                                                         rec("bg/p.bmp", "4", "3") +
                                                                         rec("d.txt", "7", "1"),
                                      const std::string& omake_archive = "data.bcd") {
  // The main list covers all 8 bytes except "D". The default omake records reuse b.txt at 2/2 and
  // bg\p.bmp, written with "/", at 4/3, and add d.txt at offset 7. old/data.bcd has the same
  // length but other bytes, so a row that points omake at it reads different data at the same
  // offsets.
  return {file("src/data.bcl", kHeader + "data.bcd\r\n" + rec("a.txt", "0", "2") +
                                   rec("b.txt", "2", "2") + rec("bg\\p.bmp", "4", "3")),
          file("src/omake.bcl", kHeader + omake_archive + "\r\n" + omake_records),
          file("src/data.bcd", "AABBCCCD"), file("src/old/data.bcd", "XXYYZZZW")};
}

// Four files, even though the two lists hold six records between them: the shared records each
// give one file.
const Tree kSharedArchiveTree = {{"data", "<dir>"},        {"data/a.txt", "AA"},
                                 {"data/b.txt", "BB"},     {"data/bg", "<dir>"},
                                 {"data/bg/p.bmp", "CCC"}, {"data/d.txt", "D"}};

// Text after the last "\n" is dropped, and the lines are sorted so that the order in which the two
// lists are written is not tested. "b\na\n" gives {"a", "b"}.
std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // `end` finds each "\n" in turn. `start` then moves one past it, so consecutive newlines give
  // empty lines.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A record at the same bytes of the same archive as the one that wrote its
// path is that file: written once, counted once, no failure; and so again
// and again with --skip-existing, which keeps every file once.
TEST(ToolSharedArchive, SharedRecordsAreOneFile) {
  Sandbox box;
  box.lay_out(box.root(), shared_archive_game());
  RunResult r = bcdtool({"extract", "-o", "x", "../src"}, box.work());
  EXPECT_EQ(r.status, 0) << r.err;
  // Two lists, four files and 2 + 2 + 3 + 1 = 8 bytes. The shared records add neither a record nor
  // a byte a second time.
  EXPECT_EQ(r.err, ja_summary(2, 4, 8, 0));
  EXPECT_EQ(sorted_lines(r.out),
            (std::vector<std::string>{shown("x/data/a.txt"), shown("x/data/b.txt"),
                                      shown("x/data/bg/p.bmp"), shown("x/data/d.txt")}));
  EXPECT_EQ(read_tree(box.work() / "x"), kSharedArchiveTree);

  // Run again: each file is there once, so counted once.
  r = bcdtool({"extract", "-o", "x", "../src"}, box.work());
  // Every file is now there, so each counts as one failure and one kept file. That gives 4, the
  // number of files, not 6, the number of records.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(ja_summary(2, 0, 0, 4) + "既存のファイル [4]\n"), std::string::npos)
      << r.err;

  // The first pass writes y/ and the second keeps everything. Neither pass reports a same-name
  // clash between the shared records.
  for (int run = 1; run <= 2; ++run) {
    r = bcdtool({"extract", "--skip-existing", "-o", "y", "../src"}, box.work());
    EXPECT_EQ(r.status, 0) << "run " << run << ": " << r.err;
    EXPECT_EQ(r.err.find("同じファイル名"), std::string::npos) << r.err;
    EXPECT_EQ(read_tree(box.work() / "y"), kSharedArchiveTree);
  }
  // The loop ends on the second run, so these checks show that nothing new was written and that
  // all four files were kept.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, ja_summary(2, 0, 0, 0) + "既存のファイル [4]\n");
}

// Not the same bytes, or the same offset and size of another archive whose
// members extract to the same folder: a clash that names both lists and both
// records, and the first record's file is written (data.bcl is read first).
TEST(ToolSharedArchive, ClashAcrossListsNamesBoth) {
  // omake.bcl's records and the archive it names vary per case, while data.bcl stays the same.
  struct Case {
    std::string what;
    std::string omake_records;
    std::string omake_archive;
  };
  // Each case changes one thing against data.bcl's b.txt at 2/2 in data.bcd: a different offset,
  // one more byte, or the same offset and size in old\data.bcd.
  const std::vector<Case> cases = {
      {"other bytes", rec("b.txt", "4", "2"), "data.bcd"},
      {"one byte more", rec("b.txt", "2", "3"), "data.bcd"},
      {"another archive", rec("b.txt", "2", "2"), "old\\data.bcd"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.lay_out(box.root(), shared_archive_game(c.omake_records, c.omake_archive));
    RunResult r = bcdtool({"extract", "../src"}, box.work());
    EXPECT_EQ(r.status, 2) << c.what;
    // omake.bcl holds only the clashing b.txt here, so the summary counts data.bcl alone: 3
    // records of 2 + 2 + 3 = 7 bytes, and one failure.
    EXPECT_EQ(r.err, ja_clash("b.txt", "b.txt", in_src("data.bcl"), in_src("omake.bcl")) +
                         ja_summary(2, 3, 7, 1))
        << c.what;
    // data.bcl is read first, so its bytes "BB" are kept whichever way omake's record differs.
    EXPECT_EQ(read_tree(box.work() / "data")["b.txt"], "BB") << c.what;
  }
}

// `cat`: the bytes of the members named, in list order, on standard output
// and nothing else; --text converts the game's texts alone.
TEST(ToolCat, MembersBytesOnStandardOutput) {
  // Like ToolCase, but stdout is compared byte for byte without rendering, and work/ is always
  // expected to be empty.
  struct Case {
    std::string what;
    std::vector<Node> nodes;
    std::vector<std::string> args;
    int status;
    std::string out;  // byte for byte
    std::vector<std::string> err;
  };
  // Six bytes for the three kanji plus CR LF, 8 bytes in all. That is the size given to s.txt and
  // the offset given to b.bin.
  const std::string sjis_text = sjis("日本語\r\n");
  const std::string binary("\x82\x00\xFF", 3);
  // s.txt covers bytes 0 to 7, and b.bin covers the 3 bytes after it.
  const std::vector<Node> texts = game(rec("s.txt", "0", std::to_string(sjis_text.size())) +
                                           rec("b.bin", std::to_string(sjis_text.size()), "3"),
                                       sjis_text + binary);
  // "several, in list order" names テスト.txt first but expects "AAAACC", because the bytes follow
  // the list. "*.txt" and "title.bmp" do not match, since a name is taken whole. In the archive
  // cut short, テスト.txt at 7/2 finds a single byte, so "C" is written before the failure.
  const std::vector<Case> cases = {
      {"one member",
       game(),
       {"cat", "../src/data.bcl", "bg/title.bmp"},
       0,
       "AAAA",
       {summary(1, 1, 4, 0)}},
      {"several, in list order",
       game(),
       {"cat", "../src", "テスト.txt", "bg/title.bmp"},
       0,
       "AAAACC",
       {summary(1, 2, 6, 0)}},
      {"either separator", game(), {"cat", "../src", "ev\\a.txt"}, 0, "BBB", {}},
      {"bytes as they are", texts, {"cat", "../src", "s.txt", "b.bin"}, 0, sjis_text + binary, {}},
      {"texts as UTF-8, other members as they are",
       texts,
       {"cat", "--text", "../src", "s.txt", "b.bin"},
       0,
       "日本語\r\n" + binary,
       {said("kToolTextsConverted", {"1"})}},
      {"a name that is no member",
       game(),
       {"cat", "../src", "nothing.txt", "ev/a.txt"},
       2,
       "BBB",
       {said("kToolNoMatch", {"nothing.txt"}), summary(1, 1, 3, 1)}},
      {"a name is no pattern",
       game(),
       {"cat", "../src", "*.txt"},
       2,
       "",
       {said("kToolNoMatch", {"*.txt"})}},
      {"a name in another folder is another member",
       game(),
       {"cat", "../src", "title.bmp"},
       2,
       "",
       {said("kToolNoMatch", {"title.bmp"})}},
      {"archive cut inside the member",
       game(kRecords, "AAAABBBC"),
       {"cat", "../src/data.bcl", "テスト.txt"},
       2,
       "C",
       {said("kToolOutsideArchive", {"../src/data.bcl", "テスト.txt"})}},
      {"archive missing",
       {file("src/data.bcl", kHeader + "data.bcd\r\n" + kRecords)},
       {"cat", "../src/data.bcl", "ev/a.txt"},
       2,
       "",
       {said("kToolArchiveMissing", {"../src/data.bcl", "../src/data.bcd", missing_file()})}},
      {"no member named", game(), {"cat", "../src"}, 2, "", {kBadLine}},
  };
  // Each case gets a fresh sandbox in each language. Only standard error is rendered, since the
  // bytes on stdout do not depend on the language.
  for (Language language : {Language::en, Language::ja}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what + " (" + std::string(code(language)) + ")");
      Sandbox box;
      box.lay_out(box.root(), c.nodes);
      RunResult r = bcdtool(c.args, box.work(), in_language(language));
      EXPECT_EQ(r.status, c.status) << r.err;
      EXPECT_EQ(r.out, c.out);
      for (const std::string& expected : c.err) {
        std::string line = render(expected, language);
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\nin:\n" << r.err;
      }
      // Even a failing cat leaves work/ empty.
      EXPECT_EQ(read_tree(box.work()), Tree{}) << "cat writes no file";
    }
  }
}

// A reader that goes away in the middle of a large member (`| head -c`) is
// no failure, and the run ends without writing the rest anywhere.
TEST(ToolCat, ClosedOutputPipeIsQuiet) {
  // A 3 MiB member (3,145,728 bytes) is far more than the 100 bytes the reader takes before it
  // closes the pipe.
  Sandbox box;
  const std::string big(3 * 1024 * 1024, 'x');
  box.lay_out(box.root(), game(rec("big.bin", "0", std::to_string(big.size())), big));
  RunResult r = bcdtool({"cat", "../src", "big.bin"}, box.work(), {.close_output_after = 100});
  EXPECT_EQ(r.status, 0) << r.err;
  // The run still ends with status 0 and counts the whole member, so a reader that closes early is
  // not reported as a failure.
  EXPECT_EQ(r.err, ja_summary(1, 1, static_cast<int>(big.size()), 0));
}

// `pack` with bcdtool's conventions: -o/--out made with its parents as
// extract makes it, a dry run over a pair that -f is missing from shows its
// plan and then the refusal with the real run's status, and -q leaves out the
// member lines.
TEST(ToolPack, OutFolderDryRunAndQuiet) {
  // Paths in made and not_made are relative to work/. out_empty also requires that no member line
  // appears on standard error.
  struct Case {
    std::string what;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> out_has;
    std::vector<std::string> err_has;
    std::vector<std::string> made;      // below work/
    std::vector<std::string> not_made;  // below work/
    bool out_empty = false;
  };
  // The refusal is kept in its unrendered form so it can be compared with err_has entries before
  // rendering.
  const std::string refused = said("kDryRunRefusedWithoutForce");
  // The dry runs into data/a.txt/x and into data.bcl fail as the real run would, because a file
  // stands where the folder has to be, and they make nothing. The dry run over the existing pair
  // shows its plan on stdout and then refuses, with status 2, as a run without -f does. With -f
  // the dry run passes with status 0.
  const std::vector<Case> cases = {
      {"-o made with its parents",
       {"pack", "-o", "out/deep", "data"},
       0,
       {said("kMemberName", {"a.txt"})},
       {},
       {"out/deep/data.bcl", "out/deep/data.bcd"},
       {}},
      {"--out, the long form", {"pack", "--out=o2", "data"}, 0, {}, {}, {"o2/data.bcl"}, {}},
      {"a dry run makes no folder",
       {"pack", "-n", "-o", "new/x", "data"},
       0,
       {said("kPlanAdded", {"a.txt", "1"})},
       {said("kDryRunDone")},
       {},
       {"new"}},
      {"a dry run over the pair: the plan, then the refusal",
       {"pack", "-n", "data"},
       2,
       {said("kPlanAdded", {"a.txt", "1"})},
       {said_head("kAlreadyExists"), refused, said("kNothingWritten")},
       {},
       {}},
      {"the real run over the pair",
       {"pack", "data"},
       2,
       {},
       {said_head("kAlreadyExists"), said("kNothingWritten")},
       {},
       {}},
      {"a dry run with -f over the pair",
       {"pack", "-n", "-f", "data"},
       0,
       {said("kPlanAdded", {"a.txt", "1"})},
       {},
       {},
       {}},
      {"-q: no member lines, no lines on the way",
       {"pack", "-q", "-o", "q", "data"},
       0,
       {},
       {},
       {"q/data.bcl"},
       {},
       true},
      // A file where the folder would be: the dry run fails as the run does.
      {"a dry run into a folder that cannot be made",
       {"pack", "-n", "-o", "data/a.txt/x", "data"},
       2,
       {},
       {said("kCannotCreateDirectory", {"data/a.txt/x"}), said("kNothingWritten")},
       {},
       {"data/a.txt/x"}},
      {"a dry run into a file",
       {"pack", "-n", "-o", "data.bcl", "data"},
       2,
       {},
       {said("kCannotCreateDirectory", {"data.bcl"}), said("kNothingWritten")},
       {},
       {}},
      {"a folder that cannot be made",
       {"pack", "-o", "data/a.txt/x", "data"},
       2,
       {},
       {said("kCannotCreateDirectory", {"data/a.txt/x"}), said("kNothingWritten")},
       {},
       {}},
  };
  // Each case starts from repack() in a new sandbox, in both languages.
  for (Language language : {Language::en, Language::ja}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what + " (" + std::string(code(language)) + ")");
      Sandbox box;
      box.lay_out(box.root(), repack());
      RunResult r = bcdtool(c.args, box.work(), in_language(language));
      EXPECT_EQ(r.status, c.status) << r.err;
      for (const std::string& expected : c.out_has) {
        std::string line = render(expected, language);
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin:\n" << r.out;
      }
      for (const std::string& expected : c.err_has) {
        std::string line = render(expected, language);
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "\nin:\n" << r.err;
      }
      // Besides an empty stdout, no line of the kPathName kind may appear on standard error
      // either.
      if (c.out_empty) {
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.find(render(said_head("kPathName"), language)), std::string::npos) << r.err;
      }
      // The refusal may appear only in the case that expects it, so the other dry runs and the
      // real runs never print it.
      if (std::find(c.err_has.begin(), c.err_has.end(), refused) == c.err_has.end()) {
        EXPECT_EQ(r.err.find(render(refused, language)), std::string::npos) << r.err;
      }
      for (const std::string& path : c.made) {
        EXPECT_TRUE(fs::is_regular_file(box.work() / path)) << path;
      }
      for (const std::string& path : c.not_made) {
        EXPECT_FALSE(fs::exists(box.work() / path)) << path;
      }
      // The pair there before is untouched unless -f replaced it.
      if (std::find(c.args.begin(), c.args.end(), "-f") == c.args.end()) {
        EXPECT_EQ(read_tree(box.work())["data.bcl"], kHeader + "data.bcd\r\n");
      }
    }
  }
}

// One failure, one line: an original archive that cannot be opened is
// named once, not once for each member the pack would take from it.
TEST(ToolPack, MissingOriginalNamedOnce) {
  // The list takes three members from data.bcd, but src/ has no data.bcd, and ed/ supplies only
  // a.txt. So b.txt and c.txt would both have to come from the missing archive.
  Sandbox box;
  box.lay_out(box.root(),
              {file("src/data.bcl", kHeader + "data.bcd\r\n" + rec("a.txt", "0", "1") +
                                        rec("b.txt", "1", "1") + rec("c.txt", "2", "1")),
               file("work/ed/a.txt", "x")});
  // Both languages use one sandbox. Nothing is written by either run, so the second run finds the
  // same files as the first.
  for (Language language : {Language::en, Language::ja}) {
    SCOPED_TRACE(code(language));
    RunResult r = bcdtool({"pack", "-o", "out", "-l", "../src/data.bcl", "ed"}, box.work(),
                          in_language(language));
    EXPECT_EQ(r.status, 2);
    // The expected path is the same literal on both builds: the list's folder, a backslash, then
    // the archive name as the list writes it.
    const std::string line = render(said("kOpenFailed", {"../src\\data.bcd"}), language);
    std::size_t first = r.err.find(line);
    ASSERT_NE(first, std::string::npos) << r.err;
    // A second search starting one byte after the first match must find nothing, so the line
    // occurs exactly once.
    EXPECT_EQ(r.err.find(line, first + 1), std::string::npos) << "named twice:\n" << r.err;
    EXPECT_NE(r.err.find(render(said("kNothingWritten"), language)), std::string::npos) << r.err;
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
  // The reader closes after 100 bytes of standard output, yet all 4000 files are written and
  // counted, and the status stays 0.
  EXPECT_NE(r.err.find(ja_summary(1, 4000, 4000, 0)), std::string::npos) << r.err;
  EXPECT_EQ(read_tree(box.work() / "data" / "f").size(), 4000u);
}

// A full disk fails the member it cut short, leaves no half of it behind and
// lets the run go on.
TEST(ToolExtract, FullDiskLeavesNoHalfWrittenMember) {
  Sandbox box;
  // The limit stops the large member, not the messages on standard error.
  box.lay_out(box.root(), game(rec("bg\\big.bin", "0", "5000") + rec("small.txt", "5000", "3"),
                               std::string(5000, 'A') + "BBB"));
  // Only the 5000-byte member goes past the limit. The 3-byte one and the messages stay within it.
  RunResult r = bcdtool({"extract", "../src"}, box.work(), {.file_size_limit = 1000});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(render(said("kToolWriteFailed", {in_src("data.bcl"), "bg\\big.bin",
                                                        shown("data/bg/big.bin"), reason(EFBIG)}),
                              Language::ja)),
            std::string::npos)
      << r.err;
  // small.txt comes after the failure in the list and is still written, and big.bin gets no line.
  EXPECT_EQ(r.out, shown("data/small.txt\n"));
  // The folder bg remains, but no part of big.bin is left in it.
  EXPECT_EQ(read_tree(box.work() / "data"), (Tree{{"bg", "<dir>"}, {"small.txt", "BBB"}}));
}

// Standard output that takes no write (a full disk) fails every command that
// writes to it, its help and version included.
TEST(ToolOutput, UnwritableOutputIsAFailure) {
  // The Windows build is skipped because the harness makes the unwritable descriptor on Linux.
  if (runs_windows_build()) GTEST_SKIP() << "the descriptor is made by the Linux harness";
  const std::vector<std::vector<std::string>> commands = {{"list", "../src/data.bcl"},
                                                          {"list", "--json", "../src/data.bcl"},
                                                          {"--help"},
                                                          {"--version"},
                                                          {"extract", "--help"}};
  // Each command is run in a new sandbox. The trace names the first and last arguments, such as
  // "list ../src/data.bcl".
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args.front() + " " + args.back());
    Sandbox box;
    box.lay_out(box.root(), game());
    RunResult r = bcdtool(args, box.work(), {.output_unwritable = true});
    // Every command fails with 2, including help and version, and states on standard error that
    // standard output could not be written.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("標準出力に書き込めませんでした\n"), std::string::npos) << r.err;
  }
}

// On a terminal, a run of more than a second shows its progress on one line
// redrawn in place, gone before the summary.
TEST(ToolExtract, ProgressLineOnATerminalOnly) {
  // 80,000 records make the full run long enough for progress to appear, while the first run, with
  // -q and a pattern, extracts a single member.
  if (runs_windows_build()) GTEST_SKIP() << "the terminal cases run the Linux build";
  Sandbox box;
  std::string records;
  for (int i = 0; i < 80000; ++i) records += rec("f\\" + std::to_string(i), "0", "1");
  box.lay_out(box.root(), game(records, "A"));
  RunResult r = run_tool_on_terminal({"extract", "-q", "-o", "one", "../src", "f/1"}, box.work(),
                                     {}, Tool::tool);
  // With -q there is no line in the " / " form, not even on a terminal.
  EXPECT_EQ(r.out.find(" / "), std::string::npos) << "no progress with -q";
  r = run_tool_on_terminal({"extract", "-o", "all", "../src"}, box.work(), {}, Tool::tool);
  EXPECT_EQ(r.status, 0) << r.out;
  // The progress line is redrawn with CR, so the first CR marks where it starts. The file and byte
  // counts must follow that point.
  std::size_t line = r.out.find("\r");
  ASSERT_NE(line, std::string::npos) << "no progress line";
  EXPECT_NE(r.out.find(" / 80000 ファイル  ", line), std::string::npos);
  EXPECT_NE(r.out.find(" / 80000 バイト", line), std::string::npos);
  // The summary is found in r.out here: on a terminal the run's output arrives in this one stream.
  std::size_t summary_at = r.out.find(ja_summary(1, 80000, 80000, 0));
  ASSERT_NE(summary_at, std::string::npos);
  // After the summary no progress count may appear, so the line was cleared before it was written.
  EXPECT_EQ(r.out.find(" / 80000", summary_at), std::string::npos) << "drawn after the end";
}

// The JSON listing read back with a JSON parser gives the list file's records.
TEST(ToolList, JsonGivesEveryRecordLosslessly) {
  // Each record keeps the bytes the list holds and the UTF-8 form the JSON name is expected to
  // carry.
  struct Record {
    std::string bytes;  // as the list writes it
    std::string shown;  // as the listing shows it (UTF-8)
    int offset;
    int size;
  };
  // The third name has a non-Shift_JIS byte and a double quote. The fourth has an escape byte and
  // size 0. Both show \x escapes, so both need name_bytes.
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
  // Each output line is parsed as one JSON document. A line that does not parse throws and fails
  // the test.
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
    // A shown name containing "\x" cannot be turned back into its bytes, so name_bytes must be
    // present exactly then and must hold those bytes.
    bool lossy = records[i].shown.find("\\x") != std::string::npos;
    ASSERT_EQ(line.contains("name_bytes"), lossy);
    if (lossy) {
      std::string bytes;
      std::string hex = line.at("name_bytes");
      // Each pair of hex digits gives one byte, so "41" gives 'A'. An odd final digit would be
      // skipped by the bound k + 1 < size.
      for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
      }
      EXPECT_EQ(bytes, records[i].bytes);
    }
  }
}

// A member name 1,100 folders deep, then a Japanese one, with few handles to
// spare: the deep name holds a folder handle or two, not one per level, and
// every name after it is still converted, on disk and in the messages. With
// fewer handles than the folders the tree keeps open, the tree lets go of
// them rather than fail a member: the deep name and forty folders after it
// are written all the same.
TEST(ToolExtract, DeepNameLeavesTheNamesAfterItConverted) {
  std::string deep;
  std::string deep_path = "data";
  // Wine takes minutes over a thousand levels; 200 are still far past the
  // handles a tree keeps open.
  const int levels = runs_windows_build() ? 200 : 1100;
  for (int i = 0; i < levels; ++i) {
    deep += "d\\";
    deep_path += "/d";
  }
  // The deep member takes byte 0 and ぱ.txt byte 1 of "AB", so each file's content shows that its
  // own offset was read.
  const std::vector<Node> nodes =
      game(rec(deep + "f.txt", "0", "1") + rec(name("ぱ.txt"), "1", "1"), "AB");
  RunOptions options;
  // The limit applies only to the Linux build. Under Wine the runs use the default handle count.
  if (!runs_windows_build()) options.open_files_limit = 64;
  {
    SCOPED_TRACE("bcdtool extract");
    Sandbox box;
    box.lay_out(box.root(), nodes);
    RunResult r = bcdtool({"extract", "../src"}, box.work(), options);
    EXPECT_EQ(r.status, 0) << r.err;
    // Standard error holds only the summary: 2 records, 2 bytes and no failure, so the deep name
    // did not fail.
    EXPECT_EQ(r.err, ja_summary(1, 2, 2, 0));
    // ぱ.txt is the last member, so its line ends the output. On failure, the last 40 bytes are
    // printed instead of more than a thousand levels of path.
    EXPECT_TRUE(r.out.ends_with(shown("data/ぱ.txt\n")))
        << r.out.substr(r.out.size() > 40 ? r.out.size() - 40 : 0);
    EXPECT_TRUE(fs::is_regular_file(box.work() / (deep_path + "/f.txt")));
    EXPECT_EQ(read_tree(box.work() / "data").at("ぱ.txt"), "B");
  }
  if (!runs_windows_build()) {
    SCOPED_TRACE("fewer handles than the folders the tree keeps open");
    std::string records = rec(deep + "f.txt", "0", "1") + rec(name("ぱ.txt"), "1", "1");
    // Forty more members, each two folders deep under a folder of its own, push the handle count
    // past what 12 allows.
    for (int i = 0; i < 40; ++i) records += rec("w" + std::to_string(i) + "\\x\\y", "0", "1");
    Sandbox box;
    box.lay_out(box.root(), game(records, "AB"));
    RunResult r = bcdtool({"extract", "../src"}, box.work(), {.open_files_limit = 12});
    EXPECT_EQ(r.status, 0) << r.err;
    // 1 + 1 + 40 = 42 records of one byte each, all written with no failure.
    EXPECT_EQ(r.err, ja_summary(1, 42, 42, 0));
    EXPECT_TRUE(fs::is_regular_file(box.work() / (deep_path + "/f.txt")));
    Tree tree = read_tree(box.work() / "data");
    EXPECT_EQ(tree.at("ぱ.txt"), "B");
    EXPECT_EQ(tree.at("w39/x/y"), "A");
  }
  {
    SCOPED_TRACE("bcdunpack, which drops the folders");
    Sandbox box;
    box.lay_out(box.root(), nodes);
    // run_tool is called directly, without the override of options.tool that bcdtool() applies.
    // Its output is checked as Shift_JIS lines with CR LF.
    RunResult r = run_tool({"../src"}, box.work(), options);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(sjis(" ファイル名 [ぱ.txt]\tサイズ [1]\r\n")), std::string::npos) << r.out;
    // This tool drops the folders, so both members land directly in data/.
    EXPECT_EQ(read_tree(box.work() / "data"), (Tree{{"f.txt", "A"}, {"ぱ.txt", "B"}}));
  }
}

// Names that Windows refuses: there, extraction refuses them and so does
// test, each a problem; elsewhere extraction writes them and test warns of
// each, with status 0 (the games are Windows games). The names that are
// fine hold 0x7C and 0x5C as second bytes of a character.
TEST(ToolTest, NamesWindowsRefuses) {
  struct Name {
    std::string bytes;  // as the list writes it
    std::string shown;  // as a message shows it
  };
  // Control bytes and bytes that are not Shift_JIS show as \x escapes in the messages. The tab
  // shows as it is.
  const std::vector<Name> refused = {
      {"bg\\what?.txt", "bg\\what?.txt"},
      {"a|b\\c.txt", "a|b\\c.txt"},
      {"x<y.txt", "x<y.txt"},
      {"x>y.txt", "x>y.txt"},
      {"q\"q.txt", "q\"q.txt"},
      {"star*.txt", "star*.txt"},
      {"tab\t.txt", "tab\t.txt"},
      {"ctl\x01.txt", "ctl\\x01.txt"},
      {"lone\x82", "lone\\x82"},
      {"bg\\unassigned\x85\x40.txt", "bg\\unassigned\\x85\\x40.txt"}};
  // These names must not be refused on either build, whatever their second bytes are.
  const std::vector<std::string> fine = {name("−.txt"), name("ソ\\表.txt"), "ok.txt"};
  std::string records;
  for (const Name& n : refused) records += rec(n.bytes, "0", "1");
  for (const std::string& n : fine) records += rec(n, "0", "1");
  // The 10 refused names and the 3 fine ones make 13 records, each one byte at offset 0.
  const int total = static_cast<int>(refused.size() + fine.size());
  const int refused_count = static_cast<int>(refused.size());

  Sandbox box;
  box.lay_out(box.root(), game(records, "A"));
  // test writes nothing, so extract runs in the same sandbox and sees the same state.
  RunResult test = bcdtool({"test", "../src"}, box.work());
  RunResult extract = bcdtool({"extract", "../src"}, box.work());
  const std::string list = "[" + in_src("data.bcl") + "] ";
  if (runs_windows_build()) {
    EXPECT_EQ(test.status, 2);
    // On Windows, each refused name is a failure for test: 13 records, 3 bytes, 10 failures.
    EXPECT_NE(test.err.find(ja_summary(1, total, total - refused_count, refused_count)),
              std::string::npos)
        << test.err;
    EXPECT_EQ(extract.status, 2);
  } else {
    EXPECT_EQ(test.status, 0) << test.err;
    // On Linux, test passes with all 13 records and bytes and no failure, and the names become
    // warnings.
    EXPECT_NE(test.err.find(ja_summary(1, total, total, 0)), std::string::npos) << test.err;
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_TRUE(fs::is_regular_file(box.work() / "data/bg/what?.txt"));
  }
  // The message is the same except for its start: a failure on Windows, and a warning that names
  // Windows elsewhere.
  const std::string line = runs_windows_build() ? "使用できないファイル名です "
                                                : "警告: Windows では使用できないファイル名です ";
  for (const Name& n : refused) {
    const std::string expected = line + list + "[" + n.shown + "]\n";
    EXPECT_NE(test.err.find(expected), std::string::npos) << expected << "in:\n" << test.err;
    if (runs_windows_build()) {
      EXPECT_NE(extract.err.find(expected), std::string::npos) << expected << "in:\n"
                                                               << extract.err;
    }
  }
  auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  // test's standard error holds exactly one line per refused name plus the summary, 11 lines in
  // all.
  EXPECT_EQ(lines(test.err), refused_count + 1) << test.err;
  EXPECT_EQ(extract.err.find("警告"), std::string::npos) << "extraction warns of nothing";
  // Extract prints one line per written file: the 3 fine names on Windows and all 13 elsewhere.
  EXPECT_EQ(lines(extract.out), runs_windows_build() ? total - refused_count : total);
}

// Every double-byte code that the code page maps to the same character as
// another code (found with the tool's own converter: to UTF-8 and back)
// shows its name with its bytes, so the JSON listing loses nothing; the code
// each of those converts back to, and a slash where the list wrote one,
// come out as they are written.
TEST(ToolList, JsonKeepsTheBytesOfCodesTheCodePageMapsTwice) {
  // twice holds codes whose round trip gives a different code. back_codes holds the codes they
  // come back as.
  std::vector<std::string> twice;
  std::set<std::string> back_codes;
  // These are the double-byte ranges of Shift_JIS: lead bytes 0x81–0x9F and 0xE0–0xFC, trail bytes
  // 0x40–0xFC without 0x7F.
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      // A code that converts and comes back unchanged is left out, as is one that does not convert
      // back at all (nullopt).
      std::optional<std::string> back =
          bcd::platform::shift_jis_form(bcd::platform::native_form(code));
      if (back && *back != code) {
        twice.push_back(code);
        back_codes.insert(*back);
      }
    }
  }
  // The converter must report these four codes, so that a converter finding fewer pairs fails here
  // instead of quietly testing less.
  for (std::string code : {"\x87\x90", "\xED\x40", "\xEE\xF9", "\xFA\x54"}) {
    ASSERT_NE(std::find(twice.begin(), twice.end(), code), twice.end()) << "the converter finds";
  }
  // The map keeps names in byte order, and the list is written in that same order. So the JSON
  // lines can be matched against the map's entries one by one.
  std::map<std::string, bool> names;  // the list's bytes: whether the JSON holds them
  for (const std::string& code : twice) names[code + ".txt"] = true;
  for (const std::string& code : back_codes) names[code + ".txt"] = false;
  // The shown name turns either separator into the platform's own, which reads back as a
  // backslash. So only the name written with a slash needs its bytes.
  names["bg/a.txt"] = true;
  names["bg\\b.txt"] = false;
  std::string records;
  for (const auto& [bytes, kept] : names) records += rec(bytes, "0", "1");
  Sandbox box;
  box.lay_out(box.root(), game(records, "A"));
  RunResult r = bcdtool({"list", "--json", "../src/data.bcl"}, box.work());
  ASSERT_EQ(r.status, 0) << r.err;
  std::size_t start = 0;
  auto expected = names.begin();
  // Each line is matched against the next entry of the map, and a line beyond the last entry fails
  // at once.
  for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
    ASSERT_NE(expected, names.end()) << "more lines than records";
    SCOPED_TRACE(expected->first);
    nlohmann::json line = nlohmann::json::parse(r.out.substr(start, end - start));
    // name_bytes appears exactly for the names whose shown form is ambiguous: the codes mapped
    // twice and the slash.
    ASSERT_EQ(line.contains("name_bytes"), expected->second) << line.dump();
    if (expected->second) {
      std::string bytes;
      std::string hex = line.at("name_bytes");
      for (std::size_t k = 0; k + 1 < hex.size(); k += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(k, 2), nullptr, 16));
      }
      EXPECT_EQ(bytes, expected->first);
    }
    ++expected;
  }
  // Every entry must have had its line, so the output holds no fewer lines than the list holds
  // records.
  EXPECT_EQ(expected, names.end()) << "fewer lines than records";
}

}  // namespace
}  // namespace e2e
