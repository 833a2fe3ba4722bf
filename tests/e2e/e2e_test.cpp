// The tool run end to end, as a user runs it: a game directory laid out in a
// scratch folder, the tool started from a fresh working directory, and its
// exact output bytes, exit status and output tree compared.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

using Tree = std::map<std::string, std::string>;

// Each byte differs and its place is plain to read: offsets 0 to 9 hold the digits and 10 to 19
// hold A to J. A member's expected contents are therefore a substring, e.g. offset 5 size 10 gives
// "56789ABCDE". Reads past byte 19 run off the end, which the short-member cases rely on.
const std::string kArchive = "0123456789ABCDEFGHIJ";  // 20 bytes
// The exact first line every list must start with. The cases show that other letter case, a
// trailing blank, a missing line end or a zero byte in it each make the list unconvertible. It
// uses LF line ends here; one case checks CR LF on its own.
const std::string kHeader = "[BinaryCombineData]\n";

// One record as the list holds it: the bracketed name, then the offset, then the size, each on its
// own LF-ended line. rec("a", "0", "5") gives "[a]\n0\n5\n". Offset and size stay strings so cases
// can write malformed numbers.
std::string rec(const std::string& name, const std::string& offset, const std::string& size) {
  return "[" + name + "]\n" + offset + "\n" + size + "\n";
}

// Printed first by every run, before either the usage text or the path line.
const std::string kBanner = "ノクタリア系 (Win)\n Dravonel Version 1.00\n\n";

// Follows the banner, with exit status 1, when the argument count is not exactly one or the
// argument is -h, ? or /?. A dash later in the argument makes it a folder name instead.
const std::string kUsage =
    "\n使用法:\tbcdunpack <SourceDIR>\n\n"
    " ノクタリア系 (Win) の\n"
    " *.bcd ファイルから個々のファイルを抽出します\n\n"
    " <SourceDIR> にゲームがインストールされたディレクトリを指定します\n"
    "  ※ 正しくは *.bcl が置かれたディレクトリを指定します\n\n"
    " 変換に成功するとカレントディレクトリに適宜ディレクトリが作成され\n"
    " その中に抽出したファイルが作成されます\n";

// Printed once a list's archive opens, before any member, and even for a list with no records. The
// folder itself is made only when the first member is written, so a blocked folder shows this
// line, the member line, then cannot_mkdir. The name is the archive's file name cut at its first
// dot (pack.v2.bcd gives pack), while a name starting with a dot is kept whole.
std::string dir_line(const std::string& name) {
  return "\nディレクトリを作成しました [" + name + "]\n";
}
// Printed before the member is written, with the size as the record states it, not as copied: size
// 2147483647 at offset 18 prints that number though only 2 bytes exist. A tab separates name from
// size, and the name has already lost any directory part.
std::string member(const std::string& name, const std::string& size) {
  return " ファイル名 [" + name + "]\tサイズ [" + size + "]\n";
}
// The failure lines take paths as the tool prints them, joined with backslashes: a list or archive
// path starts at the folder given ("../src\\x.bcl"), a member path at the output folder
// ("data\\a"). In the cases, a failed open, an invalid entry, a failed write or a folder that
// cannot be made ends the current list, and the scan moves to the next list.
std::string open_failed(const std::string& path) {
  return "ファイルを開けませんでした [" + path + "]\n";
}
// Takes the list's own name, without the folder in front, unlike the other path messages.
std::string bad_format(const std::string& list) {
  return "変換できない形式です [" + list + "]\n";
}
// Ends the list: in the negative-offset case the record after the bad one is never reached, and
// only the first member counts.
std::string invalid_entry(const std::string& path) {
  return "不正なエントリです [" + path + "]\n";
}
// The member stays with the bytes that existed and still counts as created, and the list goes on:
// offset 15 size 10 keeps "FGHIJ".
std::string ends_early(const std::string& path) {
  return "アーカイブが途中で終わっています [" + path + "]\n";
}
// Follows a member whose write ran out of room. The partial file is removed, a file that was
// already at that name stays as it was, and the rest of that list is skipped.
std::string write_failed(const std::string& path) {
  return "ファイルに書き込めませんでした [" + path + "]\n";
}
std::string cannot_mkdir(const std::string& name) {
  return "ディレクトリを作成できません [" + name + "]\n";
}

// A whole run's output: banner, path line, what the lists printed, summary.
std::string scan(const std::string& source, const std::string& body, int lists, int files) {
  // For example, scan("../src", dir_line("d") + member("a", "1"), 1, 1) gives the banner, a blank
  // line, the path line, the body, a blank line, the completion line and the counts. lists counts
  // every .bcl found, failures included. files counts members written, short ones included but not
  // failed ones: three lists with one unconvertible give 3 and 2.
  return kBanner + "\nパス名 [" + source + "]\n" + body + "\n変換を完了しました\n 元ファイル数 [" +
         std::to_string(lists) + "] : 作成ファイル数 [" + std::to_string(files) + "]\n";
}
// Cases run from work/, so "../src" is the source folder the Sandbox lays out beside it.
std::string scan(const std::string& body, int lists, int files) {
  return scan("../src", body, lists, files);
}

// The usual game directory: data.bcl naming data.bcd.
std::vector<Node> game(const std::string& records, const std::string& archive = kArchive) {
  // data.bcl names data.bcd on its second line, which is where the output folder "data" gets its
  // name.
  return {file("data.bcl", kHeader + "data.bcd\n" + records), file("data.bcd", archive)};
}

// `count` one-byte members m0, m1... and the output and tree they give.
std::string numbered_records(int count) {
  // Offsets cycle with i % 20, so any count stays inside the 20-byte archive: m25 reads offset 5
  // and holds "5".
  std::string records;
  for (int i = 0; i < count; ++i)
    records += rec("m" + std::to_string(i), std::to_string(i % 20), "1");
  return records;
}
std::string numbered_members(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += member("m" + std::to_string(i), "1");
  return out;
}
std::map<std::string, std::string> numbered_files(int count) {
  // The "data" entry stands for the output folder, written the way read_tree lists folders.
  std::map<std::string, std::string> tree = {{"data", "<dir>"}};
  for (int i = 0; i < count; ++i) tree["data/m" + std::to_string(i)] = kArchive.substr(i % 20, 1);
  return tree;
}

// A member (m2) that fills the disk, limited to 4 bytes, and a second list
// that goes on.
std::vector<Node> disk_full_game() {
  // Under a 4-byte file size limit, m1 (3 bytes) fits, m2 (10 bytes) fails its write and m3 is
  // never reached. b.bcl then extracts normally, so two lists and two files are counted.
  return {file("a.bcl", kHeader + "a.bcd\n" + rec("m1", "0", "3") + rec("m2", "0", "10") +
                            rec("m3", "0", "1")),
          file("a.bcd", kArchive), file("b.bcl", kHeader + "b.bcd\n" + rec("n", "0", "2")),
          file("b.bcd", kArchive)};
}
std::string disk_full_output() {
  return scan(dir_line("a") + member("m1", "3") + member("m2", "10") + write_failed("a\\m2") +
                  dir_line("b") + member("n", "2"),
              2, 2);
}

// One run of the tool. source is laid into the source folder and work into the working directory.
// The output, exit status and working tree are then checked, along with an unchanged source
// folder.
struct Case {
  std::string name;
  std::vector<Node> source;
  std::vector<std::string> args;
  std::string out;  // readable; compared as Shift_JIS with CR LF line ends
  Tree tree;        // the working directory after the run
  // Exit status expected. Only the usage cases expect 1; runs whose lists or members fail still
  // end with 0 here.
  int status = 0;
  // Files laid in the working directory before the run. Those still there afterwards must also
  // appear in tree.
  std::vector<Node> work = {};
  // Passed to run_tool unchanged. A nonzero close_output_after also cuts the expected output to
  // that many bytes.
  RunOptions options = {};
  // Under Wine only: why the case cannot show there what Windows does.
  std::string not_under_wine = {};
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The single argument most cases pass.
std::vector<std::string> src() {
  return {"../src"};
}

std::vector<Case> cases() {
  // Each name becomes a gtest test name, so every name must be unique and made only of letters and
  // digits.
  return {
      // Main path.
      {"ExtractsEveryMember",
       game(rec("a.txt", "0", "5") + rec("b.bin", "5", "10") + rec("c.dat", "15", "5")),
       src(),
       scan(dir_line("data") + member("a.txt", "5") + member("b.bin", "10") + member("c.dat", "5"),
            1, 3),
       {{"data", "<dir>"},
        {"data/a.txt", "01234"},
        {"data/b.bin", "56789ABCDE"},
        {"data/c.dat", "FGHIJ"}}},
      {"CrLfListReadsLikeLf",
       {file("data.bcl", "[BinaryCombineData]\r\ndata.bcd\r\n[a]\r\n2\r\n3\r\n"),
        file("data.bcd", kArchive)},
       src(),
       scan(dir_line("data") + member("a", "3"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "234"}}},
      {"MembersMayOverlapAndRepeat",
       game(rec("x", "0", "4") + rec("y", "2", "4") + rec("x", "10", "2")),
       src(),
       scan(dir_line("data") + member("x", "4") + member("y", "4") + member("x", "2"), 1, 3),
       {{"data", "<dir>"}, {"data/x", "AB"}, {"data/y", "2345"}}},

      // The argument.
      {"NoArgumentGivesUsage", {}, {}, kBanner + kUsage, {}, 1},
      {"TwoArgumentsGiveUsage",
       game(rec("a", "0", "1")),
       {"../src", "../src"},
       kBanner + kUsage,
       {},
       1},
      {"DashGivesUsage", {}, {"-h"}, kBanner + kUsage, {}, 1},
      {"QuestionMarkGivesUsage", {}, {"?"}, kBanner + kUsage, {}, 1},
      {"SlashQuestionMarkGivesUsage", {}, {"/?"}, kBanner + kUsage, {}, 1},
      {"OptionCharacterNotFirstIsADirectory", {}, {"x-y"}, scan("x-y", "", 0, 0), {}},
      {"MissingDirectoryScansNothing", {}, {"../nowhere"}, scan("../nowhere", "", 0, 0), {}},
      // The folder as typed goes into the Shift_JIS log converted, so that
      // iconv -f CP932 reads the log whole; what Shift_JIS lacks is escaped.
      {"JapaneseFolderNameIsShiftJisInTheLog",
       {file("ゲーム/d.bcl", kHeader + "d.bcd\n" + rec("a", "1", "1")),
        file("ゲーム/d.bcd", kArchive)},
       {"../src/ゲーム"},
       scan("../src/ゲーム", dir_line("d") + member("a", "1"), 1, 1),
       {{"d", "<dir>"}, {"d/a", "1"}}},
      {"FolderNameWithoutAShiftJisFormIsEscaped",
       {},
       {"../g\u00E9\U0001F600"},
       scan("../g\\xC3\\xA9\\xF0\\x9F\\x98\\x80", "", 0, 0),
       {},
       0,
       {},
       {},
       "Windows hands the program its command line in the code page already"},
      {"TrailingBackslashIsDropped",
       game(rec("a", "0", "1")),
       {"../src\\"},
       scan(dir_line("data") + member("a", "1"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "0"}}},
      {"TrailingQuoteIsDropped",
       game(rec("a", "0", "1")),
       {"../src\""},
       scan(dir_line("data") + member("a", "1"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "0"}}},
      {"DotsInTheDirectoryNameAreKept",
       {file("my.game.data/d.bcl", kHeader + "d.bcd\n" + rec("a", "1", "1")),
        file("my.game.data/d.bcd", kArchive)},
       {"../src/my.game.data"},
       scan("../src/my.game.data", dir_line("d") + member("a", "1"), 1, 1),
       {{"d", "<dir>"}, {"d/a", "1"}}},
      {"DotIsTheCurrentDirectory",
       {},
       {"."},
       scan(".", dir_line("d") + member("a", "1"), 1, 1),
       {{"d", "<dir>"},
        {"d/a", "1"},
        {"d.bcl", kHeader + "d.bcd\n" + rec("a", "1", "1")},
        {"d.bcd", kArchive}},
       0,
       {file("d.bcl", kHeader + "d.bcd\n" + rec("a", "1", "1")), file("d.bcd", kArchive)}},

      // The list files the search finds, and in which order.
      {"ListFilesInNameOrderAndFailuresDoNotStopTheScan",
       {file("b.bcl", kHeader + "b.bcd\n" + rec("m", "0", "2")), file("b.bcd", kArchive),
        file("A.BCL", kHeader + "a.bcd\n" + rec("m", "2", "2")), file("a.bcd", kArchive),
        file("c.bcl", "junk\n"), file("notes.txt", "not a list")},
       src(),
       scan(dir_line("a") + member("m", "2") + dir_line("b") + member("m", "2") +
                bad_format("c.bcl"),
            3, 2),
       {{"a", "<dir>"}, {"a/m", "23"}, {"b", "<dir>"}, {"b/m", "01"}}},
      {"HiddenListFileIsNotCounted",
       {file(".hidden.bcl", kHeader + "data.bcd\n" + rec("a", "0", "1")),
        file("data.bcd", kArchive)},
       src(),
       scan("", 0, 0),
       {}},
      {"PlainDirectoryNamedLikeAListIsSkipped", {dir("x.bcl")}, src(), scan("", 0, 0), {}},
      {"ReadOnlyDirectoryNamedLikeAListFailsToOpen",
       {dir("x.bcl", 0555)},
       src(),
       scan(open_failed("../src\\x.bcl"), 1, 0),
       {}},
      {"FifoNamedLikeAListFailsWithoutBlocking",
       {fifo("x.bcl")},
       src(),
       scan(open_failed("../src\\x.bcl"), 1, 0),
       {}},

      // Header and archive line.
      {"HeaderInOtherCaseIsRejected",
       {file("l.bcl", "[binarycombinedata]\nd.bcd\n")},
       src(),
       scan(bad_format("l.bcl"), 1, 0),
       {}},
      {"HeaderWithTrailingBlankIsRejected",
       {file("l.bcl", "[BinaryCombineData] \nd.bcd\n")},
       src(),
       scan(bad_format("l.bcl"), 1, 0),
       {}},
      {"UnterminatedHeaderAloneIsRejected",
       {file("l.bcl", "[BinaryCombineData]")},
       src(),
       scan(bad_format("l.bcl"), 1, 0),
       {}},
      {"HeaderWithoutArchiveLineIsRejected",
       {file("l.bcl", kHeader)},
       src(),
       scan(bad_format("l.bcl"), 1, 0),
       {}},
      {"EmptyListIsRejected", {file("l.bcl", "")}, src(), scan(bad_format("l.bcl"), 1, 0), {}},
      {"CrOnlyLineEndsReadAsOneLine",
       {file("l.bcl", "[BinaryCombineData]\rd.bcd\r")},
       src(),
       scan(bad_format("l.bcl"), 1, 0),
       {}},
      {"ZeroByteInHeaderIsRejected",
       {file("l.bcl", std::string("[BinaryCombineData]\0\nd.bcd\n", 27))},
       src(),
       scan(bad_format("l.bcl"), 1, 0),
       {}},
      {"MissingArchiveIsReported",
       {file("l.bcl", kHeader + "gone.bcd\n" + rec("a", "0", "1"))},
       src(),
       scan(open_failed("../src\\gone.bcd"), 1, 0),
       {}},
      {"ArchiveThatIsADirectoryIsReported",
       {file("l.bcl", kHeader + "d.bcd\n" + rec("a", "0", "1")), dir("d.bcd")},
       src(),
       scan(open_failed("../src\\d.bcd"), 1, 0),
       {}},
      {"ArchiveInASubdirectoryNamesTheOutputByItsTitle",
       {file("l.bcl", kHeader + "sub\\pack.v2.bcd\n" + rec("a", "0", "2")),
        file("sub/pack.v2.bcd", kArchive)},
       src(),
       scan(dir_line("pack") + member("a", "2"), 1, 1),
       {{"pack", "<dir>"}, {"pack/a", "01"}}},
      {"ArchiveWithALeadingDotKeepsItsWholeName",
       {file("l.bcl", kHeader + ".data.bcd\n" + rec("a", "0", "2")), file(".data.bcd", kArchive)},
       src(),
       scan(dir_line(".data.bcd") + member("a", "2"), 1, 1),
       {{".data.bcd", "<dir>"}, {".data.bcd/a", "01"}}},
      {"JapaneseArchiveName",
       {file("l.bcl", sjis(kHeader + "画像.bcd\n") + rec("a", "0", "2")),
        file("画像.bcd", kArchive)},
       src(),
       scan(dir_line("画像") + member("a", "2"), 1, 1),
       {{"画像", "<dir>"}, {"画像/a", "01"}}},
      {"ListWithoutRecordsCreatesNoDirectory", game(""), src(), scan(dir_line("data"), 1, 0), {}},

      // Records.
      {"TextBetweenRecordsIsSkipped",
       game("\n; comment\n" + rec("a", "0", "1") + "\n\nnote\n" + rec("b", "1", "1")),
       src(),
       scan(dir_line("data") + member("a", "1") + member("b", "1"), 1, 2),
       {{"data", "<dir>"}, {"data/a", "0"}, {"data/b", "1"}}},
      {"LastSizeLineWithoutLineFeedCounts",
       game("[a]\n0\n3"),
       src(),
       scan(dir_line("data") + member("a", "3"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "012"}}},
      {"RecordWithoutSizeLineIsDropped",
       game(rec("a", "0", "1") + "[b]\n0\n"),
       src(),
       scan(dir_line("data") + member("a", "1"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "0"}}},
      {"EndOfTextByteEndsTheList",
       game(rec("a", "0", "1") + "\x1A" + rec("b", "1", "1")),
       src(),
       scan(dir_line("data") + member("a", "1"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "0"}}},
      {"ZeroByteEndsTheLine",
       game(std::string("[a.bin\0x]\n0\n2\n", 14)),
       src(),
       scan(dir_line("data") + member("a.bin", "2"), 1, 1),
       {{"data", "<dir>"}, {"data/a.bin", "01"}}},
      {"LongNameLineStaysInStep",
       game(rec(std::string(200, 'n'), "0", "1") + rec("b", "1", "1")),
       src(),
       scan(dir_line("data") + member(std::string(200, 'n'), "1") + member("b", "1"), 1, 2),
       {{"data", "<dir>"}, {"data/" + std::string(200, 'n'), "0"}, {"data/b", "1"}}},
      {"NumbersAsTheListWritesThem",
       game(rec("a", " \t+3", "2 bytes") + rec("b", "none", "-0") + rec("c", "18", "")),
       src(),
       scan(dir_line("data") + member("a", "2") + member("b", "0") + member("c", "0"), 1, 3),
       {{"data", "<dir>"}, {"data/a", "34"}, {"data/b", ""}, {"data/c", ""}}},
      {"NegativeOffsetIsInvalid",
       game(rec("a", "0", "1") + rec("b", "-1", "1") + rec("c", "0", "1")),
       src(),
       scan(dir_line("data") + member("a", "1") + invalid_entry("data\\b"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "0"}}},
      {"SizePastTheSigned32BitRangeIsInvalid",
       game(rec("a", "0", "2147483648")),
       src(),
       scan(dir_line("data") + invalid_entry("data\\a"), 1, 0),
       {}},
      {"LargestSizeIsCopiedAsFarAsTheArchiveGoes",
       game(rec("a", "18", "2147483647")),
       src(),
       scan(dir_line("data") + member("a", "2147483647") + ends_early("data\\a"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "IJ"}}},
      {"ShortMemberIsKeptAndTheListGoesOn",
       game(rec("a", "15", "10") + rec("b", "30", "4") + rec("c", "0", "0") + rec("d", "0", "1")),
       src(),
       scan(dir_line("data") + member("a", "10") + ends_early("data\\a") + member("b", "4") +
                ends_early("data\\b") + member("c", "0") + member("d", "1"),
            1, 4),
       {{"data", "<dir>"}, {"data/a", "FGHIJ"}, {"data/b", ""}, {"data/c", ""}, {"data/d", "0"}}},

      // Member names.
      {"MemberNamesLoseOnlyTheirDirectories",
       game(rec("bg\\title.bmp", "0", "1") + rec("..\\x.bin", "1", "1") + rec("sub/a.b", "2", "1") +
            rec("C:drive.txt", "3", "1") + rec(".cfg", "4", "1") + rec("x.ja.txt", "5", "1") +
            rec("x.en.txt", "6", "1") + "[no-bracket\n7\n1\n"),
       src(),
       scan(dir_line("data") + member("title.bmp", "1") + member("x.bin", "1") +
                member("a.b", "1") + member("drive.txt", "1") + member(".cfg", "1") +
                member("x.ja.txt", "1") + member("x.en.txt", "1") + member("no-bracket", "1"),
            1, 8),
       {{"data", "<dir>"},
        {"data/title.bmp", "0"},
        {"data/x.bin", "1"},
        {"data/a.b", "2"},
        {"data/drive.txt", "3"},
        {"data/.cfg", "4"},
        {"data/x.ja.txt", "5"},
        {"data/x.en.txt", "6"},
        {"data/no-bracket", "7"}}},
      {"JapaneseMemberNamesKeepTheirSecondByte",
       game(sjis(rec("表紙.bmp", "0", "2") + rec("画像\\ソフト.txt", "2", "2"))),
       src(),
       scan(dir_line("data") + member("表紙.bmp", "2") + member("ソフト.txt", "2"), 1, 2),
       {{"data", "<dir>"}, {"data/表紙.bmp", "01"}, {"data/ソフト.txt", "23"}}},
      {"EmptyMemberNameStopsTheList",
       game(rec("a", "0", "1") + rec("", "0", "1") + rec("b", "0", "1")),
       src(),
       scan(dir_line("data") + member("a", "1") + member("", "1") + open_failed("data\\"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "0"}}},
      {"DotDotMemberNameStopsTheList",
       game(rec("sub\\..", "0", "1") + rec("b", "0", "1")),
       src(),
       scan(dir_line("data") + member("..", "1") + open_failed("data\\.."), 1, 0),
       {{"data", "<dir>"}}},

      // What stands in the way in the working directory.
      {"ExistingOutputIsOverwritten",
       game(rec("a", "0", "2")),
       src(),
       scan(dir_line("data") + member("a", "2"), 1, 1),
       {{"data", "<dir>"}, {"data/a", "01"}},
       0,
       {file("data/a", "old and longer")}},
      {"OutputDirectoryBlockedByAFile",
       game(rec("a", "0", "1")),
       src(),
       scan(dir_line("data") + member("a", "1") + cannot_mkdir("data"), 1, 0),
       {{"data", "not a directory"}},
       0,
       {file("data", "not a directory")}},
      {"MemberBlockedByADirectory",
       game(rec("a", "0", "1") + rec("b", "1", "1")),
       src(),
       scan(dir_line("data") + member("a", "1") + open_failed("data\\a"), 1, 0),
       {{"data", "<dir>"}, {"data/a", "<dir>"}},
       0,
       {dir("data/a")}},
      {"MemberBlockedByAReadOnlyFile",
       game(rec("a", "0", "1")),
       src(),
       scan(dir_line("data") + member("a", "1") + open_failed("data\\a"), 1, 0),
       {{"data", "<dir>"}, {"data/a", "keep"}},
       0,
       {file("data/a", "keep", 0444)}},
      {"MemberBlockedByASymbolicLink",
       game(rec("a", "0", "1")),
       src(),
       scan(dir_line("data") + member("a", "1") + open_failed("data\\a"), 1, 0),
       {{"data", "<dir>"}, {"data/a", "-> ../target"}, {"target", "untouched"}},
       0,
       {file("target", "untouched"), symlink("data/a", "../target")},
       {},
       "Wine shows a Unix symbolic link to a file as the plain file it points to; Windows marks "
       "a link as a reparse point, which the tool refuses"},
      // An earlier extraction is replaced name by name, never written into.
      {"HardLinkedOutputIsReplacedNotWrittenThrough",
       game(rec("a", "0", "2") + rec("b", "2", "2")),
       src(),
       scan(dir_line("data") + member("a", "2") + member("b", "2"), 1, 2),
       {{"backup", "<dir>"},
        {"backup/a", "a as it was"},
        {"backup/b", "b as it was"},
        {"data", "<dir>"},
        {"data/a", "01"},
        {"data/b", "23"}},
       0,
       {file("backup/a", "a as it was"), file("backup/b", "b as it was"),
        hardlink("data/a", "backup/a"), hardlink("data/b", "backup/b")}},
      // The reader goes away early (`| head`): the messages end, the work does not.
      {"ClosedOutputPipeEndsTheMessagesNotTheWork",
       game(numbered_records(5000)),
       src(),
       scan(dir_line("data") + numbered_members(5000), 1, 5000),
       numbered_files(5000),
       0,
       {},
       RunOptions{.close_output_after = 100}},
      {"ArchiveFoundIgnoringLetterCase",
       {file("data.bcl", kHeader + "data.bcd\n" + rec("a", "0", "2")), file("DATA.BCD", kArchive),
        file("sub.bcl", kHeader + "Sub\\Pack.bcd\n" + rec("b", "2", "2")),
        file("SUB/pack.BCD", kArchive)},
       src(),
       scan(dir_line("data") + member("a", "2") + dir_line("Pack") + member("b", "2"), 2, 2),
       {{"data", "<dir>"}, {"data/a", "01"}, {"Pack", "<dir>"}, {"Pack/b", "23"}}},
      {"ArchiveSpelledAsWrittenWinsElseTheFirstInByteOrder",
       {file("x.bcl", kHeader + "x.bcd\n" + rec("a", "0", "2")), file("x.bcd", "exact"),
        file("X.BCD", "other"), file("y.bcl", kHeader + "y.bcd\n" + rec("b", "0", "2")),
        file("y.BCD", "last"), file("Y.bcd", "later"), file("Y.BCD", "first")},
       src(),
       scan(dir_line("x") + member("a", "2") + dir_line("y") + member("b", "2"), 2, 2),
       {{"x", "<dir>"}, {"x/a", "ex"}, {"y", "<dir>"}, {"y/b", "fi"}},
       0,
       {},
       {},
       "a Windows directory cannot hold two names that differ only in letter case"},
      {"DiskFullRemovesThePartialMemberAndGoesOnWithTheNextList",
       disk_full_game(),
       src(),
       disk_full_output(),
       {{"a", "<dir>"}, {"a/m1", "012"}, {"b", "<dir>"}, {"b/n", "01"}},
       0,
       {},
       RunOptions{.file_size_limit = 4}},
      {"DiskFullLeavesTheEarlierFileAsItWas",
       disk_full_game(),
       src(),
       disk_full_output(),
       {{"a", "<dir>"}, {"a/m1", "012"}, {"a/m2", "edited by hand"}, {"b", "<dir>"}, {"b/n", "01"}},
       0,
       {file("a/m1", "old"), file("a/m2", "edited by hand")},
       RunOptions{.file_size_limit = 4}},
  };
}

// Parameterized over cases(); each instance builds its own Sandbox, so no case sees another's
// files.
class EndToEnd : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEnd, PrintsWritesAndExitsAsExpected) {
  const Case& c = GetParam();
  // Skips only cases that give a reason Wine differs, and only when the Windows build is under
  // test.
  if (runs_windows_build() && !c.not_under_wine.empty()) GTEST_SKIP() << c.not_under_wine;
  Sandbox box;
  box.lay_out(box.source(), c.source);
  box.lay_out(box.work(), c.work);
  // Taken before the run so the last check proves the tool left the game folder untouched,
  // whatever the case.
  std::string source_before = fingerprint(box.source());

  RunResult result = run_tool(c.args, box.work(), c.options);

  // Converts the readable expectation to the bytes the console receives before comparing.
  std::string expected = console_text(c.out);
  // When the harness closes the reader after N bytes, only those N reach it. The tree is still
  // compared in full, so the work must carry on past the closed pipe.
  if (c.options.close_output_after > 0) expected.resize(c.options.close_output_after);
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(read_tree(box.work()), c.tree);
  EXPECT_EQ(fingerprint(box.source()), source_before) << "the source directory changed";
}

// The generator makes info.param.name the name of each test instance.
INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

// The bundled sample extracts to exactly the members its maker script packed.
TEST(SampleGame, ExtractsEveryMemberByteForByte) {
  Sandbox box;
  // The sample's files become the game folder, placed where "../src" reaches from work/.
  fs::copy(fs::path(BCD_SOURCE_DIR) / "sample" / "game", box.source());
  RunResult result = run_tool({"../src"}, box.work());
  EXPECT_EQ(result.status, 0);
  // Only the created-file count is checked in the output, as Shift_JIS bytes. The members
  // themselves are checked through the tree below.
  EXPECT_NE(result.out.find(sjis("作成ファイル数 [4]")), std::string::npos);

  Tree tree = read_tree(box.work());
  std::string archive = read_tree(box.source())["sample.bcd"];
  std::string bitmap = tree["sample/title.bmp"];
  // "BM" is the signature every bitmap file starts with.
  EXPECT_EQ(bitmap.substr(0, 2), "BM");
  // The archive begins with the bitmap's bytes, so the bitmap was copied byte for byte from offset
  // 0.
  EXPECT_EQ(archive.substr(0, bitmap.size()), bitmap);
  EXPECT_EQ(tree["sample/はじめに.txt"], sjis("このファイルは見本です。\r\n"));
  // These names have two dots and keep both, because only directory parts are ever dropped from a
  // member name.
  EXPECT_EQ(tree["sample/voice.ja.txt"], "konnichiwa\r\n");
  EXPECT_EQ(tree["sample/voice.en.txt"], "hello\r\n");
}

}  // namespace
}  // namespace e2e
