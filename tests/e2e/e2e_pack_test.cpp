// bcdpack run end to end: a game directory and an edited folder laid out in a
// scratch folder, the packer started from the working directory, and what it
// printed, its exit status and the files it wrote compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fault_injection.h"
#include "harness.h"

namespace e2e {
namespace {

using Tree = std::map<std::string, std::string>;

const std::string kHeader = "[BinaryCombineData]\r\n";

std::string rec(const std::string& name, const std::string& offset, const std::string& size,
                const std::string& eol = "\r\n") {
  return "[" + name + "]" + eol + offset + eol + size + eol;
}

RunResult pack(const std::vector<std::string>& args, const fs::path& cwd, RunOptions options = {}) {
  options.tool = Tool::pack;
  return run_tool(args, cwd, options);
}

// The game as the packer finds it: data.bcl naming data.bcd in src/.
std::vector<Node> game(const std::string& records, const std::string& archive,
                       const std::string& list_head = kHeader + "data.bcd\r\n") {
  return {file("src/data.bcl", list_head + records), file("src/data.bcd", archive)};
}

const std::string kNothing = "\n何も作成しませんでした\n";

// Two scripts: ≒ as the NEC row writes it and あ, then 台詞, each with CR LF.
const std::string kTexts = "\x87\x90\x82\xA0\r\n" + sjis("台詞\r\n");

// A script larger than --text converts (4 MiB): `line`, UTF-8, repeated
// past that size, in Shift_JIS and in UTF-8.
std::pair<std::string, std::string> large_script(const std::string& line) {
  std::string shift_jis, utf8;
  while (shift_jis.size() <= 4 * 1024 * 1024) {
    shift_jis += sjis(line);
    utf8 += line;
  }
  return {shift_jis, utf8};
}

struct PackCase {
  std::string name;
  std::vector<Node> nodes;  // laid out in the sandbox's root; the run is in work/
  std::vector<std::string> args;
  int status;
  std::vector<std::string> messages;  // readable lines the output must hold
  Tree written = {};                  // work/out after a run that packed
  // Under Wine only: why the case cannot show there what Windows does.
  std::string not_under_wine = {};
};

void PrintTo(const PackCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<std::string> with_template(std::vector<std::string> rest) {
  std::vector<std::string> args = {"-o", "out", "-l", "../src/data.bcl"};
  args.insert(args.end(), rest.begin(), rest.end());
  return args;
}

std::vector<Node> plus(std::vector<Node> a, const std::vector<Node>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Node> kOut = {dir("work/out")};

std::vector<PackCase> refusals() {
  const std::string archive = "AAAABBBCC";
  const std::string records = rec("a.txt", "0", "4") + rec("b.txt", "4", "3") + rec("c", "7", "2");
  auto standard = [&](std::vector<Node> folder) {
    return plus(plus(game(records, archive), kOut), folder);
  };
  return {
      {"FileNamedByNoRecord",
       standard({file("work/ed/a.txt", "x"), file("work/ed/typo.txt", "y")}),
       with_template({"ed"}),
       2,
       {"リストにないファイルです [ed\\typo.txt]\n", kNothing}},
      {"FileInASubfolderNamedByNoRecord",
       standard({file("work/ed/a.txt", "x"), file("work/ed/sub/a.txt", "y")}),
       with_template({"ed"}),
       2,
       {"リストにないファイルです [ed\\sub\\a.txt]\n"}},
      {"FifoInTheFolder",
       standard({file("work/ed/a.txt", "x"), fifo("work/ed/sub/pipe")}),
       with_template({"ed"}),
       2,
       {"通常のファイルではありません [ed\\sub\\pipe]\n"},
       {},
       "a FIFO is a Unix thing"},
      {"SymbolicLinkInTheFolder",
       standard({file("work/ed/a.txt", "x"), symlink("work/ed/b.txt", "a.txt")}),
       with_template({"ed"}),
       2,
       {"通常のファイルではありません [ed\\b.txt]\n"},
       {},
       "Wine shows a Unix symbolic link to a file as a plain file"},
      {"ForeignTemplateHeader",
       plus(plus({file("src/data.bcl", "[BinaryData]\r\ndata.bcd\r\n"), file("src/data.bcd", "")},
                 kOut),
            {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"変換できない形式です [data.bcl]\n"}},
      {"TemplateLineLongerThanTheReaderKeeps",
       plus(plus(game(rec(std::string(1100000, 'n'), "0", "1"), archive), kOut), {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"行が長すぎます [../src/data.bcl]\n"}},
      {"NegativeSize",
       plus(plus(game(rec("a.txt", "0", "-4"), archive), kOut), {file("work/ed/a.txt", "x")}),
       with_template({"ed"}),
       2,
       {"不正なエントリです [a.txt]\n"}},
      {"OverflowingOffset",
       plus(plus(game(rec("a.txt", "2147483648", "1"), archive), kOut), {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"不正なエントリです [a.txt]\n"}},
      {"RecordNamingNoFile",
       plus(plus(game(rec("a.txt", "0", "1") + rec("sub\\..", "1", "1"), archive), kOut),
            {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"不正なエントリです [sub\\..]\n"}},
      {"EmptyRecordName",
       plus(plus(game(rec("", "0", "1"), archive), kOut), {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"不正なエントリです []\n"}},
      {"ArchiveNameClimbsOut",
       plus(plus(game(records, archive, kHeader + "..\\data.bcd\r\n"), kOut), {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"アーカイブ名が不正です [..\\data.bcd]\n"}},
      {"ArchiveNameFromTheRoot",
       plus(plus(game(records, archive, kHeader + "\\data.bcd\r\n"), kOut), {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"アーカイブ名が不正です [\\data.bcd]\n"}},
      // Made for the archive, its folder would stand where the list goes:
      // the dry run says so as the real run does.
      {"ArchiveFolderNamedAsTheList",
       plus(plus(game(records, archive, kHeader + "data.bcl\\data.bcd\r\n"), kOut),
            {file("work/ed/a.txt", "x"), file("work/ed/b.txt", "y"), file("work/ed/c", "z")}),
       with_template({"-n", "ed"}),
       2,
       {"アーカイブ名が不正です [data.bcl\\data.bcd]\n", kNothing}},
      // The names a change to DIR works under: a file under one goes with
      // the journal once the change is in, or with a later recovery.
      {"ArchiveNamedAsTheJournal",
       plus(plus(game(records, archive, kHeader + ".bcdjournal\r\n"), kOut),
            {file("work/ed/a.txt", "x"), file("work/ed/b.txt", "y"), file("work/ed/c", "z")}),
       with_template({"ed"}),
       2,
       {"アーカイブ名が不正です [.bcdjournal]\n", kNothing}},
      {"ListNamedAsANewFileOfAChange",
       {file("src/.bcdnew-data.bcl", kHeader + "data.bcd\r\n" + records),
        file("src/data.bcd", archive), dir("work/out"), file("work/ed/a.txt", "x")},
       {"-o", "out", "-l", "../src/.bcdnew-data.bcl", "ed"},
       2,
       {"使用できないファイル名です [.bcdnew-data.bcl]\n", kNothing}},
      // The list's backup would be taken by the new archive half way through.
      {"ArchiveNamedAsTheListsBackupInADryRun",
       plus(game(records, archive, kHeader + "data.bcl.orig\r\n"),
            {file("work/out/data.bcl", "old"), file("work/ed/a.txt", "x"),
             file("work/ed/b.txt", "y"), file("work/ed/c", "z")}),
       with_template({"-n", "-f", "ed"}),
       2,
       {"アーカイブ名が不正です [data.bcl.orig]\n", kNothing}},
      {"ArchiveNameOnADrive",
       plus(plus(game(records, archive, kHeader + "C:data.bcd\r\n"), kOut), {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"アーカイブ名が不正です [C:data.bcd]\n"}},
      {"OriginalTooShortForAnUnreplacedRecord",
       plus(plus(game(records, "AAAABBB"), kOut), {file("work/ed/a.txt", "x")}),
       with_template({"ed"}),
       2,
       {"アーカイブが途中で終わっています [c]\n"}},
      {"OriginalMissingInPatchMode",
       plus(plus({file("src/data.bcl", kHeader + "data.bcd\r\n" + records)}, kOut),
            {file("work/ed/a.txt", "x")}),
       with_template({"ed"}),
       2,
       {"ファイルを開けませんでした [../src\\data.bcd]\n"}},
      // Names longer than a folder holds: the messages still give them whole.
      {"NameTooLongForAFolderPastTheArchive",
       plus(plus(game(rec("d\\" + std::string(600, 'n'), "7", "9"), archive), kOut),
            {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"アーカイブが途中で終わっています [d\\" + std::string(600, 'n') + "]\n"}},
      {"NameTooLongForAFolderWithABadNumber",
       plus(plus(game(rec(std::string(600, 'n'), "-1", "1"), archive), kOut), {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"不正なエントリです [" + std::string(600, 'n') + "]\n"}},
      {"ChangedFileThatSeveralRecordsWrite",
       plus(plus(game(rec("x\\a", "0", "4") + rec("y\\a", "4", "3"), archive), kOut),
            {file("work/ed/a", "new")}),
       with_template({"ed"}),
       2,
       {"同じファイル名のエントリです [x\\a]\n", "同じファイル名のエントリです [y\\a]\n"}},
      // bcdunpack left the last record's bytes in `a`: the first one's there
      // are an edit, which the pack cannot place.
      {"FileThatSeveralRecordsWriteHoldsAnEarlierOnesBytes",
       plus(plus(game(rec("x\\a", "0", "4") + rec("y\\a", "4", "3"), archive), kOut),
            {file("work/ed/a", "AAAA")}),
       with_template({"ed"}),
       2,
       {"同じファイル名のエントリです [x\\a]\n", "同じファイル名のエントリです [y\\a]\n"}},
      {"CutRecordWithAdd",
       plus(plus(game(records + "[d]\r\n9\r\n", archive), kOut), {file("work/ed/new", "n")}),
       with_template({"--add", "ed"}),
       2,
       {"エントリが途中で終わっています [data.bcl]\n"}},
      {"ExistingTargetsWithoutForce",
       plus(game(records, archive), {file("work/out/data.bcl", "old"), dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"ファイルが既に存在します [out\\data.bcl]\n"}},
      {"DirectoryInTheWayEvenWithForce",
       plus(game(records, archive), {dir("work/out/data.bcd"), dir("work/ed")}),
       with_template({"-f", "ed"}),
       2,
       {"リンクや通常でないファイルは置き換えません [out\\data.bcd]\n"}},
      // -f replaces files: a link's file may be another game's, and the
      // message says why it stays, in a dry run as in the real one.
      {"LinkAtTheArchiveIsNeverReplaced",
       plus(game(records, archive),
            {file("work/out/data.bcl", "old"), symlink("work/out/data.bcd", "../../src/data.bcd"),
             file("work/ed/c", "cc")}),
       with_template({"-f", "ed"}),
       2,
       {"リンクや通常でないファイルは置き換えません [out\\data.bcd]\n", kNothing},
       {},
       "Wine shows a Unix symbolic link to a file as a plain file"},
      {"LinkAtTheListIsNeverReplacedInADryRun",
       plus(game(records, archive),
            {symlink("work/out/data.bcl", "../../src/data.bcl"), file("work/ed/c", "cc")}),
       with_template({"-n", "-f", "ed"}),
       2,
       {"リンクや通常でないファイルは置き換えません [out\\data.bcl]\n", kNothing},
       {},
       "Wine shows a Unix symbolic link to a file as a plain file"},
      // Without -l over a game's list: its folder parts would be gone.
      {"FolderModeOverAListWhoseNamesItLoses",
       {file("work/out/scr.bcl", kHeader + "scr.bcd\r\n" + rec("scr\\0001.txt", "0", "2")),
        file("work/out/scr.bcd", "s1"), file("work/scr/0001.txt", "new")},
       {"-f", "-o", "out", "scr"},
       2,
       {"リストのエントリ名が失われます (-l か --new-list を指定してください) "
        "[out\\scr.bcl] [scr\\0001.txt]\n",
        kNothing}},
      {"DryRunOverAListWhoseNamesItLoses",
       {file("work/out/scr.bcl", kHeader + "scr.bcd\r\n" + rec("scr\\0001.txt", "0", "2")),
        file("work/scr/0001.txt", "new")},
       {"-n", "-f", "-o", "out", "scr"},
       2,
       {"リストのエントリ名が失われます"}},
      {"MissingFolder",
       plus(game(records, archive), kOut),
       with_template({"ed"}),
       2,
       {"ディレクトリが見つかりません [ed]\n"}},
      {"MissingOutputDirectory",
       plus(game(records, archive), {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"ディレクトリが見つかりません [out]\n"}},
      {"MissingTemplate",
       plus(kOut, {dir("work/ed")}),
       with_template({"ed"}),
       2,
       {"ファイルを開けませんでした [../src/data.bcl]\n"}},
      {"NameTooLongForTheGame",
       plus(kOut, {file("work/ed/" + std::string(124, 'n'), "x")}),
       {"-o", "out", "ed"},
       2,
       {"使用できないファイル名です [ed\\" + std::string(124, 'n') + "]\n"}},
      {"NameWithoutShiftJisForm",
       plus(kOut, {file("work/ed/snow☃.txt", "x")}),
       {"-o", "out", "ed"},
       2,
       {"使用できないファイル名です [ed\\snow"},  // the native name follows as it is
       {},
       "Wine hands the ANSI functions such a name with a ? in its place"},
      {"NameThatExtractsUnderAnotherName",
       plus(kOut, {file("work/ed/dir\\name", "x")}),
       {"-o", "out", "ed"},
       2,
       {"使用できないファイル名です [ed\\dir\\name]\n"},
       {},
       "a Unix name with a backslash reaches Windows programs as another character"},
      {"NameWithALineFeed",
       plus(kOut, {file("work/ed/two\nlines", "x")}),
       {"-o", "out", "ed"},
       2,
       {"使用できないファイル名です [ed\\two\nlines]\n"},
       {},
       "a Unix name with a line feed reaches Windows programs as another character"},
      {"NewNameWithAddChecksToo",
       plus(plus(game(records, archive), kOut), {file("work/ed/snow☃", "x")}),
       with_template({"--add", "ed"}),
       2,
       {"使用できないファイル名です [ed\\snow"},
       {},
       "Wine hands the ANSI functions such a name with a ? in its place"},
      {"OutputIntoTheFolderItself",
       plus(kOut, {file("work/ed/a", "1")}),
       {"-o", "./ed/", "ed"},
       2,
       {"出力先が入力フォルダです [./ed/]\n"}},
      {"FolderHoldsRecordsBothFlatAndInFolders",
       plus(plus(game(rec("bg\\a.bmp", "0", "4") + rec("ev\\b.bmp", "4", "3") + rec("c", "7", "2"),
                      archive),
                 kOut),
            {file("work/ed/a.bmp", "x"), file("work/ed/ev/b.bmp", "y"), file("work/ed/c", "z")}),
       with_template({"ed"}),
       2,
       {"配置が混在しています [ed\\a.bmp]\n", "配置が混在しています [ed\\ev\\b.bmp]\n"}},
      {"NamesEqualButForLetterCaseInFolderMode",
       plus(kOut, {file("work/ed/a.txt", "1"), file("work/ed/A.TXT", "2"), file("work/ed/b", "3")}),
       {"-o", "out", "ed"},
       2,
       {"同じファイル名のエントリです [ed\\A.TXT]\n",
        "同じファイル名のエントリです [ed\\a.txt]\n"}},
      {"FoldersEqualButForLetterCase",
       plus(kOut, {file("work/ed/Sub/x", "1"), file("work/ed/sub/x", "2")}),
       {"-o", "out", "ed"},
       2,
       {"同じファイル名のエントリです [ed\\Sub\\x]\n",
        "同じファイル名のエントリです [ed\\sub\\x]\n"}},
      // Extracted into folders, a file and a folder of one name (in any
      // letter case) cannot both be made: one member is lost.
      {"FileAndFolderEqualButForLetterCase",
       plus(kOut, {file("work/ed/bg", "1"), file("work/ed/BG/a.bmp", "2")}),
       {"-o", "out", "ed"},
       2,
       {"同じファイル名のエントリです [ed\\bg]\n",
        "同じファイル名のエントリです [ed\\BG\\a.bmp]\n"}},
      {"NewFileNamedAsARecordsFolder",
       plus(plus(game(rec("bg\\a.bmp", "0", "4"), archive), kOut),
            {file("work/ed/a.bmp", "x"), file("work/ed/BG", "new")}),
       with_template({"--add", "ed"}),
       2,
       {"同じファイル名のエントリです [bg\\a.bmp]\n", "同じファイル名のエントリです [ed\\BG]\n"}},
      {"NewFolderNamedAsARecordsFile",
       plus(plus(game(records, archive), kOut), {file("work/ed/C/new", "n")}),
       with_template({"--add", "ed"}),
       2,
       {"同じファイル名のエントリです [c]\n", "同じファイル名のエントリです [ed\\C\\new]\n"}},
      {"FullWidthLettersEqualButForCase",
       plus(kOut, {file("work/ed/ａ.txt", "1"), file("work/ed/Ａ.txt", "2")}),
       {"-o", "out", "ed"},
       2,
       {"同じファイル名のエントリです [ed\\"}},  // the native names follow as they are
      {"NewNameEqualButForLetterCaseToARecord",
       plus(plus(game(records, archive), kOut), {file("work/ed/B.TXT", "x")}),
       with_template({"--add", "ed"}),
       2,
       {"同じファイル名のエントリです [b.txt]\n", "同じファイル名のエントリです [ed\\B.TXT]\n"},
       {},
       "Windows finds the record's file b.txt under B.TXT"},
      {"CharacterWindowsRefusesInAName",
       plus(kOut, {file("work/ed/what?.txt", "x")}),
       {"-o", "out", "ed"},
       2,
       {"使用できないファイル名です [ed\\what?.txt]\n"},
       {},
       "a Unix name with a ? reaches Windows programs as another character"},
      {"DeviceNameInASubfolder",
       plus(kOut, {file("work/ed/sub/aux.txt", "x")}),
       {"-o", "out", "ed"},
       2,
       {"使用できないファイル名です [ed\\sub\\aux.txt]\n"}},
      {"SubfolderNameWindowsRefuses",
       plus(kOut, {file("work/ed/dir./x", "x")}),
       {"-o", "out", "ed"},
       2,
       {"使用できないファイル名です [ed\\dir.\\x]\n"},
       {},
       "Windows stores no name with a dot at its end"},
      {"NameWithItsFoldersTooLongForTheGame",
       plus(kOut, {file("work/ed/" + std::string(61, 'd') + "/" + std::string(62, 'n'), "x")}),
       {"-o", "out", "ed"},
       2,
       {"使用できないファイル名です [ed\\" + std::string(61, 'd') + "\\" + std::string(62, 'n') +
        "]\n"}},
      {"DryRunRefusesWhatTheRealRunRefuses",
       plus(game(records, archive), {file("work/out/data.bcl", "old"), file("work/ed/a.txt", "x")}),
       with_template({"-n", "ed"}),
       2,
       {"ファイルが既に存在します [out\\data.bcl]\n", kNothing}},
      {"OutputIntoASubfolderOfTheFolder",
       {file("work/ed/a", "1"), file("work/ed/sub/deeper/old.bcd", "old")},
       {"-o", "ed/sub/deeper", "ed"},
       2,
       {"出力先が入力フォルダです [ed/sub/deeper]\n"}},
      // FOLDER is where the template's archive goes: the new archive would
      // land over the member of its name and be packed into the next one.
      {"ArchiveFolderIsTheFolder",
       {file("src/data.bcl", kHeader + "data\\data.bcd\r\n" + records),
        file("src/data/data.bcd", archive), file("src/data/a.txt", "x")},
       {"-f", "-o", "../src", "-l", "../src/data.bcl", "--add", "../src/data"},
       2,
       {"出力先が入力フォルダです [../src\\data]\n", kNothing}},
      {"DryRunOfAnArchiveFolderThatIsTheFolder",
       {file("src/data.bcl", kHeader + "data\\data.bcd\r\n" + records),
        file("src/data/data.bcd", archive), file("src/data/a.txt", "x")},
       {"-n", "-f", "-o", "../src", "-l", "../src/data.bcl", "--add", "../src/data"},
       2,
       {"出力先が入力フォルダです [../src\\data]\n", kNothing}},
      {"UnknownOption", plus(kOut, {dir("work/ed")}), {"-x", "ed"}, 1, {"使用法:"}},
      {"AddWithoutTemplate", plus(kOut, {dir("work/ed")}), {"--add", "ed"}, 1, {"使用法:"}},
      {"TwoFolders", plus(kOut, {dir("work/ed")}), {"ed", "ed"}, 1, {"使用法:"}},
      {"NoFolder", kOut, {"-f"}, 1, {"使用法:"}},
      {"ListWithoutItsValue", plus(kOut, {dir("work/ed")}), {"ed", "-l"}, 1, {"使用法:"}},
  };
}

class PackRefusal : public ::testing::TestWithParam<PackCase> {};

// Every refusal names what it refuses and leaves every file as it was: the
// game, the folder and the output directory.
TEST_P(PackRefusal, WritesNothing) {
  const PackCase& c = GetParam();
  if (runs_windows_build() && !c.not_under_wine.empty()) GTEST_SKIP() << c.not_under_wine;
  Sandbox box;
  box.lay_out(box.root(), c.nodes);
  std::string before = fingerprint(box.root());
  RunResult run = pack(c.args, box.work());
  EXPECT_EQ(run.status, c.status);
  for (const std::string& message : c.messages) {
    EXPECT_NE(run.out.find(console_text(message)), std::string::npos)
        << "missing: " << message << "\nin: " << run.out;
  }
  EXPECT_EQ(fingerprint(box.root()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackRefusal, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return info.param.name; });

std::vector<PackCase> packs() {
  const std::string archive = "AAAABBBCC";
  const std::string records = rec("a.txt", "0", "4") + rec("b.txt", "4", "3") + rec("c", "7", "2");
  return {
      {"FolderModeListsFilesInShiftJisByteOrderWithCrLf",
       plus(kOut, {file("work/ed/b", "22"), file("work/ed/表.txt", "333"), file("work/ed/A", "1"),
                   file("work/ed/empty", "")}),
       {"-o", "out", "ed"},
       0,
       {" ファイル名 [表.txt]\tサイズ [3]\n",
        "\n作成を完了しました\n ファイル数 [4] : バイト数 [6]\n"},
       {{"ed.bcl", kHeader + "ed.bcd\r\n" + rec("A", "0", "1") + rec("b", "1", "2") +
                       rec("empty", "3", "0") + rec(sjis("表.txt"), "3", "3")},
        {"ed.bcd", "122333"}}},
      {"FolderNamedWithADotKeepsItsWholeName",
       plus(kOut, {file("work/sys.pack/x", "1")}),
       {"-o", "out", "sys.pack"},
       0,
       {},
       {{"sys.pack.bcl", kHeader + "sys.pack.bcd\r\n" + rec("x", "0", "1")},
        {"sys.pack.bcd", "1"}}},
      {"LongestNameTheGameReads",
       plus(kOut, {file("work/ed/" + std::string(123, 'n'), "x")}),
       {"-o", "out", "ed"},
       0,
       {},
       {{"ed.bcl", kHeader + "ed.bcd\r\n" + rec(std::string(123, 'n'), "0", "1")},
        {"ed.bcd", "x"}}},
      {"TemplateKeepsEveryByteButTheNumbers",
       plus(plus(game("; comment\n\n" + rec("a.txt", " +0 junk", "4") + "\r\r\n" +
                          rec("sub\\b.txt", "4", "3", "\n") + rec("c", "7", "2") +
                          std::string("\x1A") + "after the end\n",
                      archive, "[BinaryCombineData]\nsub\\data.bcd\r\n"),
                 kOut),
            {file("src/sub/data.bcd", archive), file("work/ed/b.txt", "bigger")}),
       with_template({"ed"}),
       0,
       {},
       {{"data.bcl", "[BinaryCombineData]\nsub\\data.bcd\r\n; comment\n\n" +
                         rec("a.txt", "0", "4") + "\r\r\n" + rec("sub\\b.txt", "4", "6", "\n") +
                         rec("c", "10", "2") + "\x1A" + "after the end\n"},
        {"sub", "<dir>"},
        {"sub/data.bcd", "AAAAbiggerCC"}}},
      {"AddAppendsNewRecordsBeforeTheEndOfText",
       plus(plus(game(rec("a.txt", "0", "4") + "[b.txt]\n4\n3" + "\x1A", archive,
                      "[BinaryCombineData]\ndata.bcd\n"),
                 kOut),
            {file("work/ed/z", "Z"), file("work/ed/表", "H")}),
       with_template({"--add", "ed"}),
       0,
       {},
       {{"data.bcl", "[BinaryCombineData]\ndata.bcd\n" + rec("a.txt", "0", "4") +
                         "[b.txt]\n4\n3\n" + rec("z", "7", "1", "\n") +
                         rec(sjis("表"), "8", "1", "\n") + "\x1A"},
        {"data.bcd", "AAAABBBZH"}}},
      {"SharedBytesStaySharedWhileUnchanged",
       plus(plus(game(rec("a", "0", "4") + rec("b", "0", "4") + rec("c", "4", "3") +
                          rec("d", "4", "3") + rec("e", "7", "2"),
                      archive),
                 kOut),
            {file("work/ed/a", "AAAA"), file("work/ed/d", "ddd"), file("work/ed/e", "EE")}),
       with_template({"ed"}),
       0,
       {},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("a", "0", "4") + rec("b", "0", "4") +
                         rec("c", "4", "3") + rec("d", "7", "3") + rec("e", "10", "2")},
        {"data.bcd", "AAAABBBdddEE"}}},
      {"SeveralRecordsOfOneNameKeepTheirOwnBytes",
       plus(plus(game(rec("x\\a", "0", "4") + rec("y\\a", "4", "3") + rec("c", "7", "2"), archive),
                 kOut),
            {file("work/ed/a", "BBB"), file("work/ed/c", "cc")}),
       with_template({"ed"}),
       0,
       {},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("x\\a", "0", "4") + rec("y\\a", "4", "3") +
                         rec("c", "7", "2")},
        {"data.bcd", "AAAABBBcc"}}},
      {"ForceKeepsTheSpellingOfTheTargetsInDir",
       plus(game(records, archive), {file("work/out/DATA.BCL", "old"),
                                     file("work/out/DATA.BCD", "old"), file("work/ed/c", "cc")}),
       with_template({"-f", "--no-backup", "ed"}),
       0,
       {},
       {{"DATA.BCL", kHeader + "data.bcd\r\n" + records}, {"DATA.BCD", "AAAABBBcc"}},
       "Wine decides the spelling of a name it renames over"},
      {"FolderLayoutTakesRecordsFromSubfolders",
       plus(plus(game(rec("bg\\a.bmp", "0", "4") + rec("ev\\a.bmp", "4", "3") + rec("c", "7", "2"),
                      archive),
                 kOut),
            {file("work/ed/bg/a.bmp", "xx"), file("work/ed/ev/a.bmp", "BBB")}),
       with_template({"ed"}),
       0,
       {"フォルダ付きの配置です [ed]\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("bg\\a.bmp", "0", "2") +
                         rec("ev\\a.bmp", "2", "3") + rec("c", "5", "2")},
        {"data.bcd", "xxBBBCC"}}},
      // A folder part no path can hold names no file: its bytes stay.
      {"FolderPartTooLongForAPathKeepsItsBytes",
       plus(plus(game(rec("bg\\a", "0", "4") + rec(std::string(1100, 'd') + "\\x", "4", "3"),
                      "AAAABBB"),
                 kOut),
            {file("work/ed/bg/a", "new")}),
       with_template({"ed"}),
       0,
       {"フォルダ付きの配置です [ed]\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("bg\\a", "0", "3") +
                         rec(std::string(1100, 'd') + "\\x", "3", "3")},
        {"data.bcd", "newBBB"}}},
      {"FlatLayoutSaysSo",
       plus(plus(game(rec("bg\\a.bmp", "0", "4") + rec("b.txt", "4", "3") + rec("c", "7", "2"),
                      archive),
                 kOut),
            {file("work/ed/a.bmp", "xx"), file("work/ed/b.txt", "BBB")}),
       with_template({"ed"}),
       0,
       {"フォルダなしの配置です [ed]\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("bg\\a.bmp", "0", "2") +
                         rec("b.txt", "2", "3") + rec("c", "5", "2")},
        {"data.bcd", "xxBBBCC"}}},
      {"AddTakesFilesInSubfoldersAtAnyDepth",
       plus(plus(game(records, archive), kOut),
            {file("work/ed/z", "Z"), file("work/ed/sub/new.bmp", "N"),
             file("work/ed/sub/deep/er/x", "X"), file("work/ed/表/y", "Y")}),
       with_template({"--add", "ed"}),
       0,
       {},
       {{"data.bcl", kHeader + "data.bcd\r\n" + records + rec("sub\\deep\\er\\x", "9", "1") +
                         rec("sub\\new.bmp", "10", "1") + rec("z", "11", "1") +
                         rec(sjis("表\\y"), "12", "1")},
        {"data.bcd", "AAAABBBCCXNZY"}}},
      {"FolderModeTakesSubfolders",
       plus(kOut, {file("work/ed/b", "2"), file("work/ed/a/b", "1")}),
       {"-o", "out", "ed"},
       0,
       {},
       {{"ed.bcl", kHeader + "ed.bcd\r\n" + rec("a\\b", "0", "1") + rec("b", "1", "1")},
        {"ed.bcd", "12"}}},
      {"LeftoversSkippedUnlessARecordNamesThem",
       plus(plus(game(rec("a.txt", "0", "4") + rec(".hidden", "4", "3") + rec(".cfg\\x", "7", "2"),
                      archive),
                 kOut),
            {file("work/ed/a.txt~", "1"), file("work/ed/.a.txt.swp", "2"),
             file("work/ed/Thumbs.db", "3"), file("work/ed/desktop.ini", "4"),
             file("work/ed/a.txt.BAK", "5"), file("work/ed/.git/config", "6"),
             file("work/ed/.hidden", "hid"), file("work/ed/.cfg/x", "cfg"),
             file("work/ed/.cfg/x~", "old"), file("work/ed/new", "n")}),
       with_template({"--add", "ed"}),
       0,
       {"除外したファイルです [ed\\a.txt~]\n", "除外したファイルです [ed\\.a.txt.swp]\n",
        "除外したファイルです [ed\\Thumbs.db]\n", "除外したファイルです [ed\\desktop.ini]\n",
        "除外したファイルです [ed\\a.txt.BAK]\n", "除外したファイルです [ed\\.git]\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("a.txt", "0", "4") + rec(".hidden", "4", "3") +
                         rec(".cfg\\x", "7", "3") + rec("new", "10", "1")},
        {"data.bcd", "AAAAhidcfgn"}}},
      {"LeftoversNeitherPackedNorRefusedInFolderMode",
       plus(kOut,
            {file("work/ed/a", "1"), file("work/ed/a~", "2"), file("work/ed/.DS_Store", "3")}),
       {"-o", "out", "ed"},
       0,
       {"除外したファイルです [ed\\.DS_Store]\n", "除外したファイルです [ed\\a~]\n"},
       {{"ed.bcl", kHeader + "ed.bcd\r\n" + rec("a", "0", "1")}, {"ed.bcd", "1"}}},
      // A name no folder can hold keeps its bytes, and shows whole.
      {"NameTooLongForAFolderKeepsItsBytes",
       plus(plus(game(rec(std::string(600, 'n'), "0", "4") + rec("b", "4", "3"), "AAAABBB"), kOut),
            {file("work/ed/b", "new")}),
       with_template({"ed"}),
       0,
       {" ファイル名 [" + std::string(600, 'n') + "]\tサイズ [4]\n"},
       {{"data.bcl",
         kHeader + "data.bcd\r\n" + rec(std::string(600, 'n'), "0", "4") + rec("b", "4", "3")},
        {"data.bcd", "AAAAnew"}}},
      // An empty record needs no bytes, wherever it says they lie.
      {"EmptyRecordPastTheEndOfTheOriginal",
       plus(plus(game(rec("a.txt", "0", "4") + rec("e", "100", "0"), archive), kOut),
            {file("work/ed/a.txt", "x")}),
       with_template({"ed"}),
       0,
       {},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("a.txt", "0", "1") + rec("e", "1", "0")},
        {"data.bcd", "x"}}},
      {"EmptyRecordWithoutAnOriginal",
       plus(plus({file("src/data.bcl", kHeader + "data.bcd\r\n" + rec("e", "7", "0"))}, kOut),
            {dir("work/ed")}),
       with_template({"ed"}),
       0,
       {},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("e", "0", "0")}, {"data.bcd", ""}}},
      // The pair is named after FOLDER as written, not after a link's target.
      {"FolderGivenAsALinkNamesThePair",
       plus(kOut, {file("work/extract_0001/x", "1"), symlink("work/mymod", "extract_0001")}),
       {"-o", "out", "mymod/"},
       0,
       {},
       {{"mymod.bcl", kHeader + "mymod.bcd\r\n" + rec("x", "0", "1")}, {"mymod.bcd", "1"}}},
      // Only the first replaced pair is kept: a .orig already there stays.
      {"BackupKeepsWhatWasReplacedOnlyOnce",
       plus(game(records, archive),
            {file("work/out/data.bcl", "old list"), file("work/out/data.bcd", "old archive"),
             file("work/out/data.bcl.orig", "first list"), file("work/ed/c", "cc")}),
       with_template({"-f", "--backup", "ed"}),
       0,
       {"バックアップを作成しました [out\\data.bcd.orig]\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + records},
        {"data.bcd", "AAAABBBcc"},
        {"data.bcl.orig", "first list"},
        {"data.bcd.orig", "old archive"}}},
      // Whatever stands at NAME.orig (a link to the archive, a folder, a second
      // name of the list) is left as it is, and no backup is made there.
      {"BackupBesideNamesTakenByOtherThings",
       plus(game(records, archive),
            {file("work/out/data.bcl", "old list"), file("work/out/data.bcd", "old archive"),
             symlink("work/out/data.bcd.orig", "data.bcd"), dir("work/out/data.bcl.orig/x"),
             hardlink("work/out/data.bcl.orig/x/l", "work/out/data.bcl"), file("work/ed/c", "cc")}),
       with_template({"-f", "--backup", "ed"}),
       0,
       {},
       {{"data.bcl", kHeader + "data.bcd\r\n" + records},
        {"data.bcd", "AAAABBBcc"},
        {"data.bcd.orig", "-> data.bcd"},
        {"data.bcl.orig", "<dir>"},
        {"data.bcl.orig/x", "<dir>"},
        {"data.bcl.orig/x/l", "old list"}}},
      {"BackupWithNothingToReplace",
       plus(game(records, archive), {dir("work/out"), file("work/ed/c", "cc")}),
       with_template({"-f", "--backup", "ed"}),
       0,
       {},
       {{"data.bcl", kHeader + "data.bcd\r\n" + records}, {"data.bcd", "AAAABBBcc"}}},
      // The replaced pair is kept unless --no-backup says otherwise.
      {"ForceReplacesExistingTargetsKeepingThem",
       plus(game(records, archive), {file("work/out/data.bcl", "old list"),
                                     file("work/out/data.bcd", "old"), file("work/ed/c", "cc")}),
       with_template({"-f", "ed"}),
       0,
       {"バックアップを作成しました [out\\data.bcl.orig]\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + records},
        {"data.bcd", "AAAABBBcc"},
        {"data.bcl.orig", "old list"},
        {"data.bcd.orig", "old"}}},
      {"NoBackupReplacesExistingTargets",
       plus(game(records, archive), {file("work/out/data.bcl", "old"),
                                     file("work/out/data.bcd", "old"), file("work/ed/c", "cc")}),
       with_template({"-f", "--no-backup", "ed"}),
       0,
       {},
       {{"data.bcl", kHeader + "data.bcd\r\n" + records}, {"data.bcd", "AAAABBBcc"}}},
      {"NewListReplacesAListWhoseNamesItLoses",
       {file("work/out/scr.bcl", kHeader + "scr.bcd\r\n" + rec("scr\\0001.txt", "0", "2")),
        file("work/out/scr.bcd", "s1"), file("work/scr/0001.txt", "new")},
       {"-f", "--new-list", "-o", "out", "scr"},
       0,
       {},
       {{"scr.bcl", kHeader + "scr.bcd\r\n" + rec("0001.txt", "0", "3")},
        {"scr.bcd", "new"},
        {"scr.bcl.orig", kHeader + "scr.bcd\r\n" + rec("scr\\0001.txt", "0", "2")},
        {"scr.bcd.orig", "s1"}}},
      {"FolderModeOverAListWhoseNamesItKeeps",
       {file("work/out/scr.bcl", kHeader + "scr.bcd\r\n" + rec("scr\\0001.txt", "0", "2")),
        file("work/scr/scr/0001.txt", "new")},
       {"-f", "--no-backup", "-o", "out", "scr"},
       0,
       {},
       {{"scr.bcl", kHeader + "scr.bcd\r\n" + rec("scr\\0001.txt", "0", "3")}, {"scr.bcd", "new"}}},
      // --text: the files that extract --text wrote, one unchanged (its ≒
      // keeps the code of the NEC row), one edited with LF and a byte-order
      // mark, a binary member and a script edited in Shift_JIS, as they are.
      {"TextGoesBackAsShiftJis",
       plus(plus(game(rec("s.txt", "0", "6") + rec("t.txt", "6", "6") + rec("b.bin", "12", "3") +
                          rec("j.txt", "15", "6"),
                      kTexts + std::string("\x82\x00\xFF", 3) + sjis("台詞\r\n")),
                 kOut),
            {file("work/ed/s.txt", "≒あ\r\n"), file("work/ed/t.txt", "\xEF\xBB\xBF台詞\n新\n"),
             file("work/ed/b.bin", std::string("\xEF\x00\xFF", 3)),
             file("work/ed/j.txt", sjis("新しい台詞\r\n"))}),
       with_template({"--text", "ed"}),
       0,
       {"UTF-8 から Shift_JIS に戻します [ed\\t.txt]\n", "BOM を取り除きます [ed\\t.txt]\n",
        "改行を CR LF に戻します [ed\\t.txt]\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("s.txt", "0", "6") + rec("t.txt", "6", "10") +
                         rec("b.bin", "16", "3") + rec("j.txt", "19", "12")},
        {"data.bcd", kTexts.substr(0, 6) + sjis("台詞\r\n新\r\n") + std::string("\xEF\x00\xFF", 3) +
                         sjis("新しい台詞\r\n")}}},
      // Records that share a name or their bytes stay one as long as the
      // UTF-8 file is their text unchanged.
      {"TextUnchangedKeepsSharedRecordsShared",
       plus(plus(game(rec("a\\s.txt", "0", "6") + rec("b\\s.txt", "0", "6") +
                          rec("x.txt", "6", "6") + rec("y.txt", "6", "6"),
                      kTexts),
                 kOut),
            {file("work/ed/s.txt", "≒あ\r\n"), file("work/ed/x.txt", "台詞\r\n"),
             file("work/ed/y.txt", "台詞\r\n")}),
       with_template({"--text", "ed"}),
       0,
       {"フォルダなしの配置です [ed]\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("a\\s.txt", "0", "6") +
                         rec("b\\s.txt", "0", "6") + rec("x.txt", "6", "6") +
                         rec("y.txt", "6", "6")},
        {"data.bcd", kTexts}}},
      // Each character that Shift_JIS lacks is named, and nothing is written.
      {"TextWithCharactersShiftJisLacks",
       plus(plus(game(rec("t.txt", "6", "6"), kTexts), kOut),
            {file("work/ed/t.txt", "台詞\r\nA – é\r\n")}),
       with_template({"--text", "ed"}),
       2,
       {"Shift_JIS にない文字です [ed\\t.txt] 2 行 3 文字目 ", "(U+2013)\n",
        "Shift_JIS にない文字です [ed\\t.txt] 2 行 5 文字目 ", "(U+00E9)\n", kNothing}},
      {"TextDryRunShowsTheConvertedSizes",
       plus(plus(game(rec("s.txt", "0", "6") + rec("t.txt", "6", "6"), kTexts), kOut),
            {file("work/ed/s.txt", "≒あ\r\n"), file("work/ed/t.txt", "台詞\r\n新\r\n")}),
       with_template({"-n", "--text", "ed"}),
       0,
       {" 変更なし [s.txt]\tサイズ [6]\n", " 変更 [t.txt]\tサイズ [10]\n",
        "\n変更なし [1] : 変更 [1] : 追加 [0]\n バイト数 [16] : 元のバイト数 [12]\n"}},
      // Without --text a UTF-8 script is packed as it is, and the warning
      // names the option.
      {"WithoutTextAUtf8ScriptIsPackedAsItIs",
       plus(plus(game(rec("t.txt", "6", "6"), kTexts), kOut), {file("work/ed/t.txt", "台詞\r\n")}),
       with_template({"ed"}),
       0,
       {"警告: UTF-8 のテキストです (ゲームは Shift_JIS で読みます) [ed\\t.txt]\n"
        "--text を付けると UTF-8 のテキストを Shift_JIS に戻して作成します\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("t.txt", "0", "8")}, {"data.bcd", "台詞\r\n"}}},
      // Only the edited top-level file of a folder extraction: in folders,
      // it is one record's file; flat, two records would write it.
      {"TopLevelFileOfAFolderExtractionIsItsRecords",
       plus(plus(game(rec("bg\\a.bmp", "0", "4") + rec("a.bmp", "4", "3") + rec("c", "7", "2"),
                      archive),
                 kOut),
            {file("work/ed/a.bmp", "new!")}),
       with_template({"ed"}),
       0,
       {"フォルダ付きの配置です [ed]\n"},
       {{"data.bcl", kHeader + "data.bcd\r\n" + rec("bg\\a.bmp", "0", "4") +
                         rec("a.bmp", "4", "4") + rec("c", "8", "2")},
        {"data.bcd", "AAAAnew!CC"}}},
  };
}

class PackRun : public ::testing::TestWithParam<PackCase> {};

void expect_pack(const PackCase& c) {
  if (runs_windows_build() && !c.not_under_wine.empty()) GTEST_SKIP() << c.not_under_wine;
  Sandbox box;
  box.lay_out(box.root(), c.nodes);
  std::string source_before = fingerprint(box.source());
  RunResult run = pack(c.args, box.work());
  EXPECT_EQ(run.status, c.status) << run.out;
  for (const std::string& message : c.messages) {
    EXPECT_NE(run.out.find(console_text(message)), std::string::npos)
        << "missing: " << message << "\nin: " << run.out;
  }
  EXPECT_EQ(read_tree(box.work() / "out"), c.written);
  EXPECT_EQ(fingerprint(box.source()), source_before);
}

TEST_P(PackRun, WritesTheListAndArchive) {
  expect_pack(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, PackRun, ::testing::ValuesIn(packs()),
                         [](const auto& info) { return info.param.name; });

// Cases with megabytes of script, made only when the case runs: every test
// process lists every case, and most never need them.
struct LargeCase {
  std::string name;
  std::function<PackCase()> make;
};

void PrintTo(const LargeCase& c, std::ostream* os) {
  *os << c.name;
}

const std::pair<std::string, std::string>& large_script() {
  static const std::pair<std::string, std::string> made = large_script("台詞\r\n");
  return made;
}

// The game holds the large script; the folder holds it as `edited`.
PackCase large_script_edited(const std::string& edited, int status) {
  const std::string& shift_jis = large_script().first;
  return {"",
          plus(plus(game(rec("big.txt", "0", std::to_string(shift_jis.size())), shift_jis), kOut),
               {file("work/ed/big.txt", edited)}),
          with_template({"--text", "ed"}),
          status,
          {}};
}

std::vector<LargeCase> large_packs() {
  return {
      // Its UTF-8 form is refused by name, never packed as UTF-8.
      {"TextTooLargeToConvertIsRefusedAsUtf8",
       [] {
         PackCase c = large_script_edited("新\r\n" + large_script().second, 2);
         c.messages = {"Shift_JIS に戻すには大きすぎるテキストです (4 MiB まで) [ed\\big.txt]\n",
                       kNothing};
         return c;
       }},
      // Edited in the Shift_JIS that extract --text wrote for it, it packs as it is.
      {"TextTooLargeToConvertPacksItsShiftJis",
       [] {
         const std::string edited = sjis("新\r\n") + large_script().first;
         PackCase c = large_script_edited(edited, 0);
         c.written = {{"data.bcl", kHeader + "data.bcd\r\n" +
                                       rec("big.txt", "0", std::to_string(edited.size()))},
                      {"data.bcd", edited}};
         return c;
       }},
  };
}

class PackLargeText : public ::testing::TestWithParam<LargeCase> {};

TEST_P(PackLargeText, WritesTheListAndArchive) {
  expect_pack(GetParam().make());
}

INSTANTIATE_TEST_SUITE_P(Cases, PackLargeText, ::testing::ValuesIn(large_packs()),
                         [](const auto& info) { return info.param.name; });

struct WarningCase {
  std::string name;
  std::string original;               // the record's bytes in the game's archive
  std::string edited;                 // the file in the folder
  std::vector<std::string> warnings;  // readable; every line that starts "警告:"
  // Both files are `original` and `edited` this many times over, made when
  // the case runs: every test process lists every case.
  int times = 1;
};

void PrintTo(const WarningCase& c, std::ostream* os) {
  *os << c.name;
}

std::string repeated(const std::string& line, int times) {
  std::string text;
  text.reserve(line.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

class PackWarning : public ::testing::TestWithParam<WarningCase> {};

// A warning names the member and the pack goes on; a member that is not
// text, or not changed, gets none.
TEST_P(PackWarning, NamesTheMemberAndPacksAll) {
  const WarningCase& c = GetParam();
  const std::string original = repeated(c.original, c.times);
  const std::string edited = repeated(c.edited, c.times);
  Sandbox box;
  std::string size = std::to_string(original.size());
  box.lay_out(box.root(), plus(plus(game(rec("s.txt", "0", size), original), kOut),
                               {file("work/ed/s.txt", edited)}));
  RunResult run = pack(with_template({"ed"}), box.work());
  EXPECT_EQ(run.status, 0) << run.out;
  std::string shown;
  for (const std::string& warning : c.warnings) shown += console_text(warning);
  std::string found;
  for (std::size_t at = run.out.find(sjis("警告:")); at != std::string::npos;
       at = run.out.find(sjis("警告:"), at + 1)) {
    found += run.out.substr(at, run.out.find('\n', at) + 1 - at);
  }
  EXPECT_EQ(found, shown) << run.out;
  EXPECT_EQ(read_tree(box.work() / "out")["data.bcd"], edited);
}

const std::string kUtf8 =
    "警告: UTF-8 のテキストです (ゲームは Shift_JIS で読みます) [ed\\s.txt]\n";
const std::string kBom =
    "警告: BOM 付きのテキストです (ゲームは Shift_JIS で読みます) [ed\\s.txt]\n";
const std::string kLf = "警告: 改行が CR LF から LF に変わりました [ed\\s.txt]\n";

INSTANTIATE_TEST_SUITE_P(
    Table, PackWarning,
    ::testing::Values(
        WarningCase{"SavedAsUtf8", sjis("台詞\r\n"), "台詞です\r\n", {kUtf8}},
        WarningCase{"SavedAsUtf8WithLf", sjis("台詞\r\n"), "台詞\n", {kUtf8, kLf}},
        WarningCase{
            "Utf8ByteOrderMark", sjis("台詞\r\n"), "\xEF\xBB\xBF" + sjis("台詞\r\n"), {kBom}},
        WarningCase{"Utf16", sjis("台詞\r\n"), std::string("\xFF\xFE\x30\x57\r\0\n\0", 8), {kBom}},
        WarningCase{"CrLfBecameLf", sjis("台詞\r\n二行目\r\n"), sjis("台詞\n二行目\n"), {kLf}},
        WarningCase{"AsciiTextLosesCr", "line\r\n", "line two\n", {kLf}},
        WarningCase{"StillShiftJis", sjis("台詞\r\n"), sjis("新しい台詞\r\n"), {}},
        WarningCase{"UnchangedShiftJis", sjis("台詞\r\n"), sjis("台詞\r\n"), {}},
        WarningCase{"AsciiOriginalNowUtf8", "line\r\n", "ligne é\r\n", {}},
        WarningCase{"LfFromTheStart", sjis("台詞\n"), sjis("新\n"), {}},
        WarningCase{"BinaryMemberNowUtf8", std::string("BM\0\0\r\n", 6), "台詞\n", {}},
        // Read in pieces, never whole: a member of any size is looked at,
        // and a CR LF cut by a piece's end is one line end.
        WarningCase{"HugeScriptSavedAsUtf8",
                    sjis("長い台詞の行です\r\n"),
                    "長い台詞の行です\n",
                    {kUtf8, kLf},
                    300000},
        WarningCase{"OnlyCrLfCutByTheReadPiece",
                    std::string(65535, 'a') + "\r\n" + sjis("台詞"),
                    "a\n",
                    {kLf}},
        WarningCase{"CrLfKeptAcrossTheReadPiece",
                    sjis("台詞\r\n"),
                    std::string(65535, 'b') + "\r\n" + sjis("台詞"),
                    {}},
        WarningCase{"EmptyOriginal", "", "台詞\n", {}},
        WarningCase{"ShiftJisPastTheFirstLookIsText",
                    std::string(5000, 'a') + sjis("台詞\r\n"),
                    "台詞\n",
                    {kUtf8, kLf}}),
    [](const auto& info) { return info.param.name; });

// Folder mode over a list file in DIR: the pair is new, the list's order,
// comments and folder parts are gone; said once, the pack goes on.
TEST(Pack, FolderModeReplacingAListWarns) {
  Sandbox box;
  box.lay_out(box.root(), {file("work/out/ed.bcl", "old"), file("work/ed/a", "1")});
  const std::string warning =
      "警告: 元のリストを使わずに置き換えます (-l で順序とフォルダを保てます) [out\\ed.bcl]\n";
  RunResult run = pack({"-f", "-o", "out", "ed"}, box.work());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find(console_text(warning)), std::string::npos) << run.out;
  RunResult fresh = pack({"-f", "-o", "out2", "ed"}, box.work());
  EXPECT_EQ(fresh.status, 2);  // out2 is missing
  fs::create_directory(box.work() / "out2");
  fresh = pack({"-f", "-o", "out2", "ed"}, box.work());
  EXPECT_EQ(fresh.status, 0);
  EXPECT_EQ(fresh.out.find(sjis("警告:")), std::string::npos) << fresh.out;
}

// The "サイズ [n]" of every member line, in order.
std::vector<std::string> sizes_in(const std::string& out) {
  std::vector<std::string> sizes;
  const std::string mark = sjis("サイズ [");
  for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
    std::size_t begin = at + mark.size();
    sizes.push_back(out.substr(begin, out.find(']', begin) - begin));
  }
  return sizes;
}

// A dry run writes nothing anywhere, shows every record with what happens
// to it, and the real run then packs exactly those members.
TEST(Pack, DryRunWritesNothingAndShowsThePlanTheRealRunFollows) {
  Sandbox box;
  const std::string records =
      rec("a.txt", "0", "4") + rec("sub\\b.txt", "4", "3") + rec("c", "7", "2");
  box.lay_out(box.root(),
              plus(game(records, "AAAABBBCC"),
                   {file("work/out/data.bcl", "old list"), file("work/out/data.bcd", "old"),
                    file("work/ed/a.txt", "x"), file("work/ed/sub/b.txt", "BBB"),
                    file("work/ed/new/n", "nn"), file("work/ed/n~", "left")}));
  std::string before = fingerprint(box.root());
  std::vector<std::string> args = with_template({"-f", "--add", "ed"});
  args.insert(args.begin(), "--dry-run");
  RunResult dry = pack(args, box.work());
  EXPECT_EQ(dry.status, 0);
  EXPECT_EQ(fingerprint(box.root()), before);
  for (const char* line :
       {" 変更 [a.txt]\tサイズ [1]\n", " 変更なし [sub\\b.txt]\tサイズ [3]\n",
        " 元のアーカイブから [c]\tサイズ [2]\n", " 追加 [new\\n]\tサイズ [2]\n",
        "\n変更なし [2] : 変更 [1] : 追加 [1]\n バイト数 [8] : 元のバイト数 [9]\n",
        "除外したファイルです [ed\\n~]\n", "\n試行のため何も作成しませんでした\n"}) {
    EXPECT_NE(dry.out.find(console_text(line)), std::string::npos) << line << dry.out;
  }
  EXPECT_EQ(dry.out.find(sjis("作成を完了しました")), std::string::npos);

  RunResult real = pack(with_template({"-f", "--add", "ed"}), box.work());
  EXPECT_EQ(real.status, 0) << real.out;
  EXPECT_EQ(sizes_in(real.out), sizes_in(dry.out));
  EXPECT_NE(real.out.find(console_text(" ファイル数 [4] : バイト数 [8]\n")), std::string::npos);
  EXPECT_EQ(read_tree(box.work() / "out")["data.bcd"], "xBBBCCnn");
}

// Help, version and usage texts are for people: their lines end as the
// platform's do, redirected too, while the run's messages keep CR LF.
// Every line ends in the platform's line end (CR LF on Windows, LF
// elsewhere), and no other CR is there.
bool lines_end_natively(std::string_view text) {
  std::string native;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n' && runs_windows_build()) native += '\r';
    native += c;
  }
  return text == native;
}

struct TextCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string starts;  // UTF-8, LF
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class PackText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PackText, EndsLinesAsThePlatformDoes) {
  const TextCase& c = GetParam();
  Sandbox box;
  RunResult run = pack(c.args, box.work());
  EXPECT_EQ(run.status, c.status);
  std::string starts = runs_windows_build() ? console_text(c.starts) : sjis(c.starts);
  EXPECT_TRUE(run.out.starts_with(starts)) << run.out;
  EXPECT_GT(std::count(run.out.begin(), run.out.end(), '\n'), 0) << run.out;
  EXPECT_TRUE(lines_end_natively(run.out)) << run.out;
}

const std::string kUsageStart = "\n使用法:\tbcdpack [-f] [-o DIR]";

INSTANTIATE_TEST_SUITE_P(Cases, PackText,
                         ::testing::Values(TextCase{"Help", {"--help"}, 0, kUsageStart},
                                           TextCase{"ShortHelp", {"-h"}, 0, kUsageStart},
                                           TextCase{"Version", {"--version"}, 0, "bcdpack 1.0.0\n"},
                                           TextCase{
                                               "UnknownOption", {"--bogus", "ed"}, 1, kUsageStart},
                                           TextCase{"NoFolder", {}, 1, kUsageStart}),
                         [](const auto& info) { return info.param.name; });

TEST(Pack, RunMessagesKeepCrLfWhenRedirected) {
  Sandbox box;
  RunResult run = pack({"missing"}, box.work());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(console_text("ディレクトリが見つかりません [missing]\n")),
            std::string::npos)
      << run.out;
}

// The game directory itself as DIR, with -f: the disk fills while the new
// archive is written, and the old pair stays exactly as it was, with no
// temporary file left beside it.
TEST(Pack, FailureMidwayOverTheGameLeavesTheOldPair) {
  Sandbox box;
  std::string big(64 * 1024, 'q');
  box.lay_out(box.root(), plus(game(rec("a", "0", "65536") + rec("b", "65536", "65536"), big + big),
                               {file("work/ed/a", std::string(70000, 'e'))}));
  std::string before = fingerprint(box.source());
  RunResult run = pack({"-f", "-o", "../src", "-l", "../src/data.bcl", "ed"}, box.work(),
                       {.file_size_limit = 100000});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(console_text("ファイルに書き込めませんでした [../src\\data.bcd]\n")),
            std::string::npos)
      << run.out;
  EXPECT_EQ(fingerprint(box.source()), before);
}

// The game's list cannot be replaced (held by the running game on Windows;
// immutable or bind-mounted on Linux), found only once the new archive is in
// place: the old pair comes back exactly, with or without --backup, and
// nothing is left beside it.
// Under Wine the mark makes Windows' own move fail the same way.
TEST(Pack, ListThatCannotBeReplacedLeavesTheOldPair) {
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "--backup" : "no backup");
    Sandbox box;
    box.lay_out(box.root(), plus(game(rec("a", "0", "4") + rec("b", "4", "3"), "AAAABBB"),
                                 {file("work/ed/a", "new!")}));
    std::string before = fingerprint(box.source());
    ImmutableFile held(box.source() / "data.bcl");
    if (!held.available()) GTEST_SKIP() << "no immutable mark here";
    std::vector<std::string> args = {"-f", "-o", "../src", "-l", "../src/data.bcl", "ed"};
    if (backup) args.insert(args.begin(), "--backup");
    RunResult run = pack(args, box.work());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find(
                  console_text("ファイルに書き込めませんでした [../src\\data.bcl]\n" + kNothing)),
              std::string::npos)
        << run.out;
    EXPECT_EQ(fingerprint(box.source()), before);
  }
}

// The replacement's steps fail one by one (a shim preloaded into the run
// fails the Nth rename or link with EIO). Each move counts: 1 the journal in,
// 2 the old archive's second name, 3 the new archive in, 4 the old list's
// second name, 5 the new list in; after a failure, the old archive back (the
// list never left its name). Where the file system keeps no second names,
// each refused link counts too, and the old file is moved aside instead. The
// game is left with its old pair, or, where putting an old file back failed
// too, without that file: it is under the name the message gives, its new
// partner is gone, so that no reader mixes a new file with an old one, and
// the journal stays for `bcdtool recover` to put it back later.
struct InstallFault {
  std::string name;
  std::string failing_moves;
  bool backup = false;
  std::string failed_file;  // as the write failure names it
  Tree left;                // src/ afterwards; "<aside>" stands for a hidden name
  std::vector<std::string> environment = {};
};

void PrintTo(const InstallFault& c, std::ostream* os) {
  *os << c.name;
}

std::vector<InstallFault> install_faults() {
  const std::string list = kHeader + "data.bcd\r\n" + rec("a", "0", "4") + rec("b", "4", "3");
  const Tree old_pair = {{"data.bcl", list}, {"data.bcd", "AAAABBB"}};
  return {
      {"JournalCannotGoIn", "1", false, "../src\\data.bcd", old_pair},
      {"ArchiveCannotGoIn", "3", false, "../src\\data.bcd", old_pair},
      {"ListCannotBeKeptAside", "4", false, "../src\\data.bcl", old_pair},
      {"ListCannotGoIn", "5", false, "../src\\data.bcl", old_pair},
      {"ListCannotGoInWithBackup", "5", true, "../src\\data.bcl", old_pair},
      {"OldArchiveCannotGoBack",
       "5,6",
       false,
       "../src\\data.bcl",
       {{"data.bcl", list}, {"<aside>", "AAAABBB"}, {"<journal>", ""}}},
      {"OldListCannotGoBack",
       "7,8",
       false,
       "../src\\data.bcl",
       {{"<aside>", list}, {"data.bcd", "AAAABBB"}, {"<journal>", ""}},
       {"BCD_LINKS=no"}},
      {"OldArchiveCannotGoBackFromItsBackup",
       "5,6",
       true,
       "../src\\data.bcl",
       {{"data.bcl", list}, {"data.bcd.orig", "AAAABBB"}, {"<journal>", ""}}},
  };
}

class PackInstallFault : public ::testing::TestWithParam<InstallFault> {};

TEST_P(PackInstallFault, LeavesNoMixedPair) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  const InstallFault& c = GetParam();
  Sandbox box;
  box.lay_out(box.root(), plus(game(rec("a", "0", "4") + rec("b", "4", "3"), "AAAABBB"),
                               {file("work/ed/a", "new!")}));
  std::vector<std::string> args = {"-f", "-o", "../src", "-l", "../src/data.bcl", "ed"};
  args.insert(args.begin(), c.backup ? "--backup" : "--no-backup");
  RunOptions options{.environment = c.environment};
  options.environment.push_back(std::string("LD_PRELOAD=") + CALL_FAULTS_PATH);
  options.environment.push_back("BCD_FAIL_MOVES=" + c.failing_moves);
  RunResult run = pack(args, box.work(), options);
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find(console_text("ファイルに書き込めませんでした [" + c.failed_file + "]\n")),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(console_text(kNothing)), std::string::npos) << run.out;
  Tree left;
  for (const auto& [name, content] : read_tree(box.source())) {
    if (name == ".bcdjournal") {
      left["<journal>"] = "";
      continue;
    }
    bool hidden = name.rfind(".bcdold-", 0) == 0;
    left[hidden ? "<aside>" : name] = content;
    // The message says where the old file is now.
    std::string kept = hidden || name.ends_with(".orig") ? name : "";
    if (!kept.empty()) {
      EXPECT_NE(run.out.find(console_text(
                    "元のファイルを戻せませんでした。元のファイルの場所 [../src\\" + kept + "]\n")),
                std::string::npos)
          << run.out;
    }
  }
  EXPECT_EQ(left, c.left);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackInstallFault, ::testing::ValuesIn(install_faults()),
                         [](const auto& info) { return info.param.name; });

// File systems that cannot rename without replacing (a network file system)
// or keep no hard links either (a Windows share): the pair is replaced all
// the same, and --backup keeps the old one.
TEST(Pack, FileSystemsWithoutSafeRenamesReplaceThePair) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  const std::string records = rec("a", "0", "4") + rec("b", "4", "3");
  const std::string list = kHeader + "data.bcd\r\n" + records;
  const std::vector<std::string> kinds[] = {{"BCD_RENAME_FLAGS=no"},
                                            {"BCD_RENAME_FLAGS=no", "BCD_LINKS=no"}};
  for (const auto& kind : kinds) {
    for (bool backup : {false, true}) {
      SCOPED_TRACE(kind.back() + (backup ? " --backup" : ""));
      Sandbox box;
      box.lay_out(box.root(), plus(game(records, "AAAABBB"), {file("work/ed/a", "new!")}));
      std::vector<std::string> args = {"-f", "-o", "../src", "-l", "../src/data.bcl", "ed"};
      args.insert(args.begin(), backup ? "--backup" : "--no-backup");
      RunOptions options{.environment = kind};
      options.environment.push_back(std::string("LD_PRELOAD=") + CALL_FAULTS_PATH);
      RunResult run = pack(args, box.work(), options);
      EXPECT_EQ(run.status, 0) << run.out;
      Tree expected = {{"data.bcl", list}, {"data.bcd", "new!BBB"}};
      if (backup) {
        expected["data.bcl.orig"] = list;
        expected["data.bcd.orig"] = "AAAABBB";
      }
      EXPECT_EQ(read_tree(box.source()), expected);
    }
  }
}

// A list whose name leaves no room for ".orig" (255 bytes at most here):
// its backup is kept under the hidden name the old file took, and the run
// names it, rather than the old list going with the change.
TEST(Pack, BackupOfANameTooLongForOrigIsKeptHidden) {
  if (runs_windows_build()) GTEST_SKIP() << "Wine's own name limit comes first";
  const std::string list_name = std::string(247, 'p') + ".bcl";
  const std::string list = kHeader + "data.bcd\r\n" + rec("c", "0", "3");
  Sandbox box;
  box.lay_out(box.root(), {file("work/out/" + list_name, list), file("work/out/data.bcd", "old"),
                           file("work/ed/c", "new")});
  RunResult run = pack({"-f", "-o", "out", "-l", "out/" + list_name, "ed"}, box.work());
  EXPECT_EQ(run.status, 0) << run.out;
  Tree out = read_tree(box.work() / "out");
  std::vector<std::string> hidden;
  for (const auto& [name, bytes] : out) {
    if (!name.starts_with(".bcdold-")) continue;
    hidden.push_back(name);
    EXPECT_EQ(bytes, list);
    EXPECT_NE(run.out.find(console_text("バックアップを作成しました [out\\" + name + "]\n")),
              std::string::npos)
        << run.out;
  }
  EXPECT_EQ(hidden.size(), 1u);
  EXPECT_EQ(out["data.bcd.orig"], "old");
  EXPECT_EQ(out["data.bcd"], "new");
}

// Ctrl+C while the new files are flushed to the disk (the shim sends SIGINT
// at the Nth fsync): the archive's and the list's flushes come before the
// commit point and leave the old pair, interrupted; the directory's, after
// it, let the run finish with the new pair.
TEST(Pack, InterruptionDuringTheFlush) {
  if (runs_windows_build()) GTEST_SKIP() << "the shim is preloaded into Linux programs";
  const std::string records = rec("a", "0", "4") + rec("b", "4", "3");
  const Tree old_pair = {{"data.bcl", kHeader + "data.bcd\r\n" + records}, {"data.bcd", "AAAABBB"}};
  const Tree new_pair = {{"data.bcl", kHeader + "data.bcd\r\n" + records}, {"data.bcd", "new!BBB"}};
  const struct {
    std::string fsync;
    bool finishes;
  } steps[] = {{"1", false}, {"2", false}, {"3", true}};
  for (const auto& step : steps) {
    SCOPED_TRACE("SIGINT at fsync " + step.fsync);
    Sandbox box;
    box.lay_out(box.root(), plus(game(records, "AAAABBB"), {file("work/ed/a", "new!")}));
    RunResult run =
        pack({"-f", "--no-backup", "-o", "../src", "-l", "../src/data.bcl", "ed"}, box.work(),
             {.environment = {std::string("LD_PRELOAD=") + CALL_FAULTS_PATH,
                              "BCD_INTERRUPT_FSYNC=" + step.fsync}});
    EXPECT_EQ(run.status, step.finishes ? 0 : -1) << run.out;
    EXPECT_EQ(read_tree(box.source()), step.finishes ? new_pair : old_pair);
    EXPECT_EQ(run.out.find(console_text("作成を完了しました")) != std::string::npos, step.finishes)
        << run.out;
  }
}

// On Windows (here Wine): the running game holds its list file open without
// delete sharing. The old pair stays, and the new archive that was already
// in place goes again.
TEST(Pack, ListHeldOpenByTheGameLeavesTheOldPair) {
  if (!runs_windows_build()) GTEST_SKIP() << "sharing modes are Windows'";
  Sandbox box;
  box.lay_out(box.root(), plus(game(rec("a", "0", "4") + rec("b", "4", "3"), "AAAABBB"),
                               {file("work/ed/a", "new!")}));
  std::string before = fingerprint(box.source());
  HeldByWindowsProgram game_running(box.source() / "data.bcl");
  if (!game_running.available()) GTEST_SKIP() << "no program to hold the file (BCD_HOLD_OPEN)";
  RunResult run =
      pack({"-f", "--backup", "-o", "../src", "-l", "../src/data.bcl", "ed"}, box.work());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(console_text("ファイルに書き込めませんでした [../src\\data.bcl]\n")),
            std::string::npos)
      << run.out;
  EXPECT_EQ(fingerprint(box.source()), before);
}

// Windows replaces no read-only file: a read-only list in the game directory
// is refused as before, and the archive already in place goes again.
TEST(Pack, ReadOnlyListStaysOnWindows) {
  if (!runs_windows_build()) GTEST_SKIP() << "Linux renames over a read-only file";
  Sandbox box;
  box.lay_out(box.root(),
              {file("src/data.bcl", kHeader + "data.bcd\r\n" + rec("a", "0", "4"), 0444),
               file("src/data.bcd", "AAAA"), file("work/ed/a", "new!")});
  std::string before = fingerprint(box.source());
  RunResult run = pack({"-f", "-o", "../src", "-l", "../src/data.bcl", "ed"}, box.work());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(console_text("ファイルに書き込めませんでした [../src\\data.bcl]\n")),
            std::string::npos)
      << run.out;
  EXPECT_EQ(fingerprint(box.source()), before);
}

// Ctrl+C at each read of the template, the last ones just before the commit
// point: the run either ends as interrupted with the old pair, or finishes
// with the new one. Its output is redirected and arrives all the same.
TEST(Pack, InterruptionLeavesEitherPairWhole) {
  if (runs_windows_build()) GTEST_SKIP() << "fanotify watches Linux processes";
  if (!FileFaults::available()) GTEST_SKIP() << "fanotify needs root";
  const std::string records = rec("a", "0", "4") + rec("b", "4", "3");
  const Tree old_pair = {{"data.bcl", "old list"}, {"data.bcd", "old archive"}};
  const Tree new_pair = {
      {"data.bcl", kHeader + "data.bcd\r\n" + rec("a", "0", "4") + rec("b", "4", "3")},
      {"data.bcd", "new!BBB"}};
  bool saw_interrupted = false, saw_finished = false;
  for (int good_reads = 0; !saw_finished && good_reads < 40; ++good_reads) {
    SCOPED_TRACE("good reads: " + std::to_string(good_reads));
    Sandbox box;
    box.lay_out(box.root(),
                plus(game(records, "AAAABBB"),
                     {file("work/out/data.bcl", "old list"),
                      file("work/out/data.bcd", "old archive"), file("work/ed/a", "new!")}));
    RunResult run;
    {
      FileFaults faults({box.source() / "data.bcl"}, {}, good_reads, true);
      run = pack(with_template({"-f", "--no-backup", "ed"}), box.work(), {.timeout_seconds = 60});
    }
    EXPECT_NE(run.out.find(console_text("\nパス名 [ed]\n")), std::string::npos) << run.out;
    Tree out = read_tree(box.work() / "out");
    if (run.status == 0) {
      saw_finished = true;
      EXPECT_EQ(out, new_pair);
      EXPECT_NE(run.out.find(console_text("\n作成を完了しました\n")), std::string::npos);
    } else {
      saw_interrupted = true;
      EXPECT_EQ(run.status, -1) << run.out;
      EXPECT_EQ(out, old_pair);
      EXPECT_EQ(run.out.find(console_text("作成を完了しました")), std::string::npos);
    }
  }
  EXPECT_TRUE(saw_interrupted);
  EXPECT_TRUE(saw_finished);
}

// A template's records are kept as numbers and positions, not as their lines:
// number lines padded with blanks, names longer than any folder holds and
// names behind a long folder part cost no memory.
TEST(Pack, TemplateOfLongLinesTakesLittleMemory) {
#ifdef BCD_TOOL_SANITIZED
  GTEST_SKIP() << "a sanitized tool's peak says nothing about the program's own";
#endif
  if (runs_windows_build()) GTEST_SKIP() << "the resident set is measured on Linux";
  const std::string padding(60000, ' ');
  const struct {
    const char* lines;
    std::string (*name)(int, const std::string&);
    std::string number_padding;
  } kinds[] = {
      {"number lines", [](int i, const std::string&) { return "r" + std::to_string(i); }, padding},
      {"name lines", [](int i, const std::string& pad) { return "r" + std::to_string(i) + pad; },
       ""},
      {"folder parts",
       [](int i, const std::string& pad) { return pad + "\\r" + std::to_string(i); }, ""},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.lines);
    std::string records, expected;
    for (int i = 0; i < 400; ++i) {
      std::string name = kind.name(i, padding);
      records +=
          "[" + name + "]\r\n0" + kind.number_padding + "\r\n1" + kind.number_padding + "\r\n";
      expected += rec(name, "0", "1");
    }
    Sandbox box;
    box.lay_out(box.root(), plus(plus(game(records, "A"), kOut), {dir("work/ed")}));
    RunResult run = pack(with_template({"ed"}), box.work(), {.measure_memory = true});
    EXPECT_EQ(run.status, 0) << run.out.substr(0, 300);
    EXPECT_GT(run.peak_memory_kib, 0);
    EXPECT_LE(run.peak_memory_kib, 16 * 1024);
    EXPECT_EQ(read_tree(box.work() / "out"),
              (Tree{{"data.bcl", kHeader + "data.bcd\r\n" + expected}, {"data.bcd", "A"}}));
  }
}

// A file the user may not read: refused by name, nothing left behind.
TEST(Pack, UnreadableFileLeavesNothing) {
  if (runs_windows_build()) GTEST_SKIP() << "file modes are POSIX";
  Sandbox box;
  box.lay_out(box.root(), {file("work/ed/a", "1"), file("work/ed/secret", "2", 0200),
                           file("work/ed/z", "3"), dir("work/out")});
  // Found while writing: the temporary archive came and went, so only the
  // folder's times changed.
  Tree before = read_tree(box.root());
  RunResult run = pack({"-o", "out", "ed"}, box.work(), {.without_privileges = true});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(console_text("ファイルを開けませんでした [ed\\secret]\n")),
            std::string::npos)
      << run.out;
  EXPECT_EQ(read_tree(box.root()), before);
}

// Offsets and sizes are signed 32-bit numbers: the total is checked before
// anything is written. Sparse files make the sizes without the bytes.
TEST(Pack, ArchiveOverTwoGibibytesIsRefused) {
  Sandbox box;
  box.lay_out(box.root(), {dir("work/ed"), dir("work/out")});
  for (const char* name : {"one", "two"}) {
    fs::path path = box.work() / "ed" / name;
    { std::ofstream(path.string()).put('x'); }
    fs::resize_file(path, 1073741824);  // 1 GiB each: together one byte too many
  }
  { std::ofstream((box.work() / "ed" / "three").string()).put('x'); }
  std::string before = fingerprint(box.work() / "out");
  RunResult run = pack({"-o", "out", "ed"}, box.work());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(console_text("アーカイブが大きすぎます [ed.bcd]\n")), std::string::npos)
      << run.out;
  EXPECT_EQ(fingerprint(box.work() / "out"), before);
}

}  // namespace
}  // namespace e2e
