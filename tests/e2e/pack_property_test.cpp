// Extracting and packing are each other's inverse, on random games.
//
// Each seed makes a game: Japanese names (some with a second byte 0x5C),
// names with several dots, names with a directory part, names that several
// records write, empty members, records that share their bytes, comments and
// blank lines, LF or CR LF, now and then a 0x1A with bytes after it. The
// members lie back to back in list order, so packing the unchanged
// extraction must give the very list file and archive back. Then the
// extraction is edited at random (changed, deleted and new files) and packed
// with --add: extracting that pair must give the edited tree, with the
// original bytes wherever a file was deleted. The same games are extracted
// in folders too, by bcdtool extract (`dir\a` as dir/a), and must pack back
// the same way, edits, deletions and additions in subfolders included. A
// second list over the same archive shares some of its records: bcdtool
// extract writes each file once. The seeds are fixed, so a failure repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "folder_layout.h"
#include "harness.h"

namespace e2e {
namespace {

using Tree = std::map<std::string, std::string>;

class GameMaker {
 public:
  explicit GameMaker(unsigned seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }

  template <typename T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }

  std::string bytes(int length) {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(below(256));
    return out;
  }

  std::string content() { return chance(20) ? "" : bytes(1 + below(300)); }

  // A file name as it lands on disk (UTF-8): 表, ソ and 能 end in 0x5C.
  std::string file_name() {
    static const std::vector<std::string> stems = {"bg",     "voice", "表",    "ソ",   "能",
                                                   "テスト", "a",     "se_01", "予告", "x"};
    static const std::vector<std::string> tails = {"",         ".txt", ".ja.txt",
                                                   ".b.c.dat", ".bmp", ".表"};
    std::string name = pick(stems);
    if (chance(30)) name += pick(stems);
    return name + pick(tails);
  }

  // The entry name in a list: the file name, maybe behind a directory part.
  std::string entry_name(const std::string& file) {
    static const std::vector<std::string> dirs = {"", "", "", "dir\\", "表\\", "a\\b\\", "..\\"};
    return pick(dirs) + file;
  }

 private:
  std::mt19937 random_;
};

struct Record {
  std::string name;                           // Shift_JIS
  std::pair<std::size_t, std::size_t> bytes;  // offset, size
};

struct Game {
  std::string list_name = "data.bcl";
  std::string archive_name;  // UTF-8
  std::string folder;        // where bcdunpack extracts it
  std::string list;          // the list file's bytes
  std::string archive;
  std::vector<Record> records;
  std::vector<std::pair<std::size_t, std::size_t>> placed;  // the members' bytes
};

Game make_game(GameMaker& make) {
  Game game;
  const std::vector<std::vector<std::string>> archives = {
      {"data.bcd", "data"}, {"sys.pack.bcd", "sys"}, {"ゲーム.bcd", "ゲーム"}};
  const std::vector<std::string>& archive = make.pick(archives);
  game.archive_name = archive[0];
  game.folder = archive[1];
  const std::vector<std::string> eols = {"\n", "\r\n"};
  std::string eol = make.pick(eols);
  game.list = "[BinaryCombineData]" + eol + sjis(game.archive_name) + eol;
  std::vector<std::pair<std::size_t, std::size_t>>& placed = game.placed;
  int records = make.below(12);
  for (int i = 0; i < records; ++i) {
    if (make.chance(20)) game.list += make.pick(std::vector<std::string>{"", "; note", "  "}) + eol;
    if (make.chance(10)) game.list += sjis("# コメント") + eol;
    std::pair<std::size_t, std::size_t> bytes;
    if (!placed.empty() && make.chance(15)) {
      bytes = make.pick(placed);
    } else {
      std::string content = make.content();
      bytes = {game.archive.size(), content.size()};
      game.archive += content;
      placed.push_back(bytes);
    }
    std::string line_eol = make.chance(10) ? make.pick(eols) : eol;
    std::string name = sjis(make.entry_name(make.file_name()));
    game.list += "[" + name + "]" + line_eol + std::to_string(bytes.first) + line_eol +
                 std::to_string(bytes.second) + eol;
    game.records.push_back({name, bytes});
  }
  if (make.chance(30)) game.list += "\x1A" + make.bytes(make.below(20));
  return game;
}

// The file names that more than one record writes.
std::set<std::string> names_written_twice(const std::string& list) {
  std::set<std::string> seen, twice;
  std::size_t pos = 0;
  while ((pos = list.find('[', pos)) != std::string::npos) {
    std::size_t end = list.find(']', pos);
    std::string entry = list.substr(pos + 1, end - pos - 1);
    pos = end;
    if (entry == "BinaryCombineData") continue;
    std::string tail = entry;
    // Shift_JIS aware: a 0x5C after a lead byte is no separator.
    std::size_t start = 0;
    for (std::size_t i = 0; i < entry.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(entry[i]);
      if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
        ++i;
      } else if (c == '\\') {
        start = i + 1;
      }
    }
    tail = entry.substr(start);
    if (!seen.insert(tail).second) twice.insert(tail);
  }
  return twice;
}

class PackProperty : public ::testing::TestWithParam<unsigned> {};

TEST_P(PackProperty, ExtractThenPackGivesTheSamePairAndEditsComeBack) {
  GameMaker make(GetParam());
  Game game = make_game(make);
  Sandbox box;
  box.lay_out(box.root(), {file("src/" + game.list_name, game.list),
                           file("src/" + game.archive_name, game.archive), dir("work/out"),
                           dir("work/out2"), dir("work2")});
  ASSERT_EQ(run_tool({"../src"}, box.work()).status, 0);
  fs::path extracted = box.work() / game.folder;
  fs::create_directories(extracted);  // a list without records gives no folder
  Tree original = read_tree(extracted);

  RunOptions packer{.tool = Tool::pack};
  std::vector<std::string> args = {"-o", "out", "-l", "../src/" + game.list_name, game.folder};
  RunResult packed = run_tool(args, box.work(), packer);
  ASSERT_EQ(packed.status, 0) << packed.out;
  EXPECT_EQ(read_tree(box.work() / "out"),
            (Tree{{game.list_name, game.list}, {game.archive_name, game.archive}}));

  // Edits, deletions and additions; a deleted file comes back as it was.
  Tree expected = original;
  std::set<std::string> twice;
  for (const std::string& name : names_written_twice(game.list)) {
    twice.insert(fs::path(std::u8string(name.begin(), name.end())).string());
  }
  for (const auto& [name, content] : original) {
    if (make.chance(25) && !twice.count(name)) {
      expected[name] = make.content();
      box.lay_out(extracted, {file(name, expected[name])});
    } else if (make.chance(20)) {
      fs::remove(extracted / name);
    }
  }
  for (int added = make.below(4); added > 0; --added) {
    std::string name = "new_" + make.file_name();
    if (expected.count(name)) continue;
    expected[name] = make.content();
    box.lay_out(extracted, {file(name, expected[name])});
  }
  args = {"-o", "out2", "--add", "-l", "../src/" + game.list_name, game.folder};
  packed = run_tool(args, box.work(), packer);
  ASSERT_EQ(packed.status, 0) << packed.out;
  ASSERT_EQ(run_tool({"../work/out2"}, box.root() / "work2").status, 0);
  if (expected.empty()) {
    EXPECT_FALSE(fs::exists(box.root() / "work2" / game.folder));
  } else {
    EXPECT_EQ(read_tree(box.root() / "work2" / game.folder), expected);
  }
}

// Changes, deletions and additions in a folder-layout extraction: the
// expected tree after packing it. One file in a subfolder stays, since that
// is what tells a folder with no other evidence from a flat one.
Tree edit_in_folders(GameMaker& make, const FolderExtraction& extraction, const fs::path& folder) {
  Tree expected = extraction.files;
  std::set<std::string> subfolders = {"new_dir", "new_dir/表"};
  bool kept_one_below = false;
  for (const auto& [path, content] : extraction.files) {
    bool below = path.find('/') != std::string::npos;
    if (below) subfolders.insert(path.substr(0, path.rfind('/')));
    if (make.chance(25) && !extraction.shared.count(path)) {
      expected[path] = make.content();
      std::ofstream(folder / path, std::ios::binary) << expected[path];
    } else if (make.chance(20) && (!below || kept_one_below)) {
      fs::remove(folder / path);
    }
    kept_one_below = kept_one_below || below;
  }
  for (int added = make.below(5); added > 0; --added) {
    std::string path = make.pick(std::vector<std::string>(subfolders.begin(), subfolders.end())) +
                       "/new_" + make.file_name();
    if (expected.count(path)) continue;
    expected[path] = make.content();
    fs::create_directories((folder / path).parent_path());
    std::ofstream(folder / path, std::ios::binary) << expected[path];
  }
  return expected;
}

TEST_P(PackProperty, FolderLayoutPacksBackAndEditsInSubfoldersComeBack) {
  GameMaker make(GetParam());
  Game game = make_game(make);
  Sandbox box;
  box.lay_out(box.root(), {file("src/" + game.list_name, game.list),
                           file("src/" + game.archive_name, game.archive), dir("work/out"),
                           dir("work/out2"), dir("work/" + game.folder)});
  // bcdtool extract lays the game out; the model says what it must write. A
  // record it refuses (a climbing name, a clash) makes status 2, not a loss.
  FolderExtraction extraction = extract_in_folders(game.list, game.archive);
  fs::path folder = box.work() / game.folder;
  RunResult extracted =
      run_tool({"extract", "-q", "../src/" + game.list_name}, box.work(), {.tool = Tool::tool});
  ASSERT_TRUE(extracted.status == 0 || extracted.status == 2) << extracted.err;
  Tree written_files = read_tree(folder);
  std::erase_if(written_files, [](const auto& entry) { return entry.second == "<dir>"; });
  ASSERT_EQ(written_files, extraction.files) << extracted.err;

  RunOptions packer{.tool = Tool::pack};
  std::vector<std::string> args = {"-o", "out", "-l", "../src/" + game.list_name, game.folder};
  RunResult packed = run_tool(args, box.work(), packer);
  ASSERT_EQ(packed.status, 0) << packed.out;
  EXPECT_EQ(read_tree(box.work() / "out"),
            (Tree{{game.list_name, game.list}, {game.archive_name, game.archive}}));
  bool in_subfolders =
      std::any_of(extraction.files.begin(), extraction.files.end(),
                  [](const auto& f) { return f.first.find('/') != std::string::npos; });
  if (in_subfolders) {
    EXPECT_NE(packed.out.find(console_text("フォルダ付きの配置です")), std::string::npos)
        << packed.out;
  }

  Tree expected = edit_in_folders(make, extraction, folder);
  args = {"-o", "out2", "--add", "-l", "../src/" + game.list_name, game.folder};
  packed = run_tool(args, box.work(), packer);
  ASSERT_EQ(packed.status, 0) << packed.out;
  Tree written = read_tree(box.work() / "out2");
  EXPECT_EQ(extract_in_folders(written[game.list_name], written[game.archive_name]).files,
            expected);
}

// A second list over the game's archive, as a bonus list reading the main
// archive: records of the first list as they are (one file with them),
// their names at other bytes (a clash) and names of its own.
std::string second_list(GameMaker& make, const Game& game) {
  std::string list = "[BinaryCombineData]\r\n" + sjis(game.archive_name) + "\r\n";
  for (int i = make.below(12); i > 0; --i) {
    Record record;
    if (!game.records.empty() && make.chance(50)) {
      record = make.pick(game.records);
      if (make.chance(20)) record.bytes = make.pick(game.placed);
    } else if (!game.placed.empty()) {
      record = {sjis(make.entry_name(make.file_name())), make.pick(game.placed)};
    } else {
      continue;
    }
    list += "[" + record.name + "]\r\n" + std::to_string(record.bytes.first) + "\r\n" +
            std::to_string(record.bytes.second) + "\r\n";
  }
  return list;
}

// Two lists over one archive, read in name order (data.bcl, then omake.bcl):
// each file written once, a record at the same
// bytes as the one that wrote its path no failure, and the status 0 exactly
// when no record was left out.
TEST_P(PackProperty, TwoListsOverOneArchiveWriteEachFileOnce) {
  GameMaker make(GetParam());
  Game game = make_game(make);
  std::string omake = second_list(make, game);
  Sandbox box;
  box.lay_out(box.root(),
              {file("src/" + game.list_name, game.list), file("src/omake.bcl", omake),
               file("src/" + game.archive_name, game.archive), dir("work/" + game.folder)});
  FolderExtraction extraction = extract_in_folders({game.list, omake}, game.archive);
  RunResult extracted = run_tool({"extract", "-q", "../src"}, box.work(), {.tool = Tool::tool});
  EXPECT_EQ(extracted.status, extraction.clean ? 0 : 2) << extracted.err;
  Tree written_files = read_tree(box.work() / game.folder);
  std::erase_if(written_files, [](const auto& entry) { return entry.second == "<dir>"; });
  EXPECT_EQ(written_files, extraction.files) << extracted.err;
  if (extraction.clean && !extraction.files.empty()) {
    // Run again: every file is there once, and kept.
    RunResult again =
        run_tool({"extract", "--skip-existing", "../src"}, box.work(), {.tool = Tool::tool});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("既存のファイル [" + std::to_string(extraction.files.size()) + "]"),
              std::string::npos)
        << again.err;
  }
}

// A game whose data.bcd a second list, omake.bcl, reads too: some of its
// records at a data record's bytes, some inside them, some in bytes only it
// reads (overlapping now and then). A patch folder holds the edited files
// alone. Packed over the game (by bcdpack or bcdtool pack, by turns), every
// omake record reads what it read before, but one at an edited record's
// very bytes, which reads the edit; a record that has no place (inside an
// edited member) refuses the pack, which then leaves the game as it was.
TEST_P(PackProperty, SecondListOfTheArchiveReadsTheSameBytesAfterAPack) {
  GameMaker make(GetParam());
  struct Range {
    std::size_t offset, size;
  };
  std::string archive;
  std::vector<Range> data;
  std::vector<std::string> data_names;
  std::string data_list = "[BinaryCombineData]\r\ndata.bcd\r\n";
  for (int i = make.below(8); i >= 0; --i) {
    Range range = {archive.size(), 0};
    if (!data.empty() && make.chance(15)) {
      range = make.pick(data);
    } else {
      std::string content = make.content();
      range.size = content.size();
      archive += content;
    }
    data_names.push_back("m" + std::to_string(data.size()) + ".bin");
    data.push_back(range);
    data_list += "[" + data_names.back() + "]\r\n" + std::to_string(range.offset) + "\r\n" +
                 std::to_string(range.size) + "\r\n";
  }
  // The data records each omake record is at (follows) or inside.
  struct Omake {
    Range range;
    std::vector<std::size_t> at, inside;
  };
  std::vector<Omake> omake;
  std::vector<Range> carried;
  for (int i = make.below(8); i >= 0; --i) {
    Omake record;
    int kind = make.below(4);
    Range in = make.pick(data);
    if (kind == 0) {
      record.range = in;
    } else if (kind == 1 && in.size > 0) {
      std::size_t begin = static_cast<std::size_t>(make.below(static_cast<int>(in.size)));
      record.range = {in.offset + begin,
                      1 + static_cast<std::size_t>(make.below(static_cast<int>(in.size - begin)))};
    } else if (kind == 2 && !carried.empty()) {
      in = make.pick(carried);
      record.range = {in.offset + in.size / 2, in.size - in.size / 2};
    } else {
      std::string content = make.bytes(1 + make.below(40));
      record.range = {archive.size(), content.size()};
      archive += content;
      carried.push_back(record.range);
    }
    for (std::size_t d = 0; d < data.size(); ++d) {
      const Range& r = data[d];
      if (r.offset == record.range.offset && r.size == record.range.size) {
        record.at.push_back(d);
      } else if (r.offset <= record.range.offset &&
                 record.range.offset + record.range.size <= r.offset + r.size) {
        record.inside.push_back(d);
      }
    }
    omake.push_back(record);
  }
  std::string omake_list = "[BinaryCombineData]\r\ndata.bcd\r\n; omake\r\n";
  for (std::size_t i = 0; i < omake.size(); ++i) {
    omake_list += "[o" + std::to_string(i) + ".bin]\r\n" + std::to_string(omake[i].range.offset) +
                  "\r\n" + std::to_string(omake[i].range.size) + "\r\n";
  }
  // The patch: edited files alone.
  std::map<std::size_t, std::string> edited;
  std::vector<Node> nodes = {file("work/g/data.bcl", data_list),
                             file("work/g/omake.bcl", omake_list), file("work/g/data.bcd", archive),
                             dir("work/w/data")};
  for (std::size_t d = 0; d < data.size(); ++d) {
    if (!make.chance(30)) continue;
    edited[d] = make.content();
    nodes.push_back(file("work/w/data/" + data_names[d], edited[d]));
  }
  Sandbox box;
  box.lay_out(box.root(), nodes);
  RunOptions tool{.tool = Tool::tool};
  auto extract = [&](const std::string& list, const std::string& into) {
    RunResult r = run_tool({"extract", "-q", "--flat", "-o", into, "g/" + list}, box.work(), tool);
    EXPECT_EQ(r.status, 0) << r.err;
    return read_tree(box.work() / into / "data");
  };
  Tree before = extract("omake.bcl", "before");
  std::string game_before = fingerprint(box.work() / "g");

  bool by_bcdtool = GetParam() % 2 == 0;
  std::vector<std::string> args = {"-f", "-o", "g", "-l", "g/data.bcl", "w/data"};
  if (by_bcdtool) args.insert(args.begin(), "pack");
  RunResult packed = run_tool(args, box.work(), {.tool = by_bcdtool ? Tool::tool : Tool::pack});
  bool at_risk = false;
  for (const Omake& record : omake) {
    for (std::size_t d : record.inside) at_risk = at_risk || edited.count(d);
    for (std::size_t d : record.at) at_risk = at_risk || (edited.count(d) && record.at.size() > 1);
  }
  if (packed.status != 0) {
    ASSERT_TRUE(at_risk) << packed.out << packed.err;
    EXPECT_EQ(packed.status, 2);
    EXPECT_EQ(fingerprint(box.work() / "g"), game_before);
    return;
  }
  Tree after = extract("omake.bcl", "after");
  for (std::size_t i = 0; i < omake.size(); ++i) {
    std::string name = "o" + std::to_string(i) + ".bin";
    std::string expected = before[name];
    for (std::size_t d : omake[i].at) {
      if (edited.count(d)) expected = edited[d];
    }
    EXPECT_EQ(after[name], expected) << name;
  }
  Tree data_after = extract("data.bcl", "data");
  for (const auto& [d, content] : edited) EXPECT_EQ(data_after[data_names[d]], content);
  EXPECT_EQ(run_tool({"test", "g"}, box.work(), tool).status, 0);
}

std::vector<unsigned> seeds() {
  std::vector<unsigned> list;
  for (unsigned seed = 1; seed <= 40; ++seed) list.push_back(seed);
  return list;
}

INSTANTIATE_TEST_SUITE_P(Seeds, PackProperty, ::testing::ValuesIn(seeds()),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace e2e
