// extract --text and pack --text undo each other, on random games.
//
// Each seed makes a game whose text members are lines of random characters
// from the whole code page, the codes it maps twice (0x8790 and 0x81E0 are
// both ≒) often among them, with CR LF or LF line ends or CR LF mixed with
// lone CRs, now and then no final line end or an end-of-file mark; binary
// members lie between them.
// The texts are extracted as UTF-8, checked, and packed back unchanged: the
// very list and archive come back. Then lines are edited, added and removed
// at random, some files saved with every line end LF or CR LF (a lone CR
// too) or with a byte-order mark, some edits
// holding characters Shift_JIS lacks. Such a pack, dry or real, names every
// one of those characters (the first twenty of a file, then a count) and
// writes nothing; with them replaced, the pack gives each edited line the
// code page's usual codes and the line end most of the original's lines
// have, each line equal to an original one that line's bytes and line end,
// and every other member its bytes. Each
// original text has distinct lines, so which bytes a line takes is never in
// doubt. The seeds are fixed, so a failure repeats; bcdpack and bcdtool pack
// take turns.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "catalog_text.h"
#include "harness.h"
#include "text/cp932.h"

namespace e2e {
namespace {

using Tree = std::map<std::string, std::string>;
namespace text = bcd::text;

struct Code {
  std::string bytes;  // code page 932
  char32_t c;
};

// Every printable character of the code page, by its code: ASCII,
// half-width katakana and every double-byte code.
const std::vector<Code>& all_codes() {
  static const std::vector<Code> codes = [] {
    std::vector<Code> all;
    for (int b = 0x20; b <= 0xDF; ++b) {
      std::string code(1, static_cast<char>(b));
      std::optional<text::Decoded> d = text::cp932_decode(code, 0);
      if (d && d->c != 0x7F) all.push_back({code, d->c});
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        std::string code{static_cast<char>(lead), static_cast<char>(trail)};
        std::optional<text::Decoded> d = text::cp932_decode(code, 0);
        if (d && d->length == 2) all.push_back({code, d->c});
      }
    }
    return all;
  }();
  return codes;
}

// The codes whose character Windows writes with another code.
const std::vector<Code>& codes_mapped_twice() {
  static const std::vector<Code> codes = [] {
    std::vector<Code> twice;
    for (const Code& code : all_codes()) {
      std::string usual;
      if (text::cp932_encode(code.c, usual) && usual != code.bytes) twice.push_back(code);
    }
    return twice;
  }();
  return codes;
}

// Characters that no code of the page holds.
const std::vector<char32_t> kLacking = {U'\u2013', U'\u00E9', U'\U0001F600', U'\u00A5',
                                        U'\uE000', U'\u2014', U'\u00F1'};

std::string utf8_of(char32_t c) {
  std::string out;
  text::append_utf8(c, out);
  return out;
}

// One line of a text in the folder: its UTF-8 content, its line end, and
// the bytes the pack must give it.
struct Line {
  std::string utf8;
  std::string end;  // "\r\n", "\n", "\r" or "" for a last line without one
  std::string expected;
  std::string original_end;       // the end of the original line it equals, if any
  std::vector<char32_t> lacking;  // characters in it that Shift_JIS lacks, in order
  std::vector<std::size_t> lacking_columns;
};

Line line_of(std::string utf8, std::string end, std::string expected) {
  Line line;
  line.utf8 = std::move(utf8);
  line.end = std::move(end);
  line.expected = std::move(expected);
  return line;
}

struct Member {
  std::string name;      // ASCII or Japanese, UTF-8 as the folder holds it
  std::string original;  // its bytes in the game's archive
  bool is_text = false;
  std::string usual_end;    // the line end most of the original's lines have
  std::vector<Line> lines;  // a text's lines, as the folder holds them
  bool byte_order_mark = false;
  std::string file;  // a binary member's file
};

class TextGame {
 public:
  explicit TextGame(unsigned seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }

  const Code& code() {
    const std::vector<Code>& from = chance(20) ? codes_mapped_twice() : all_codes();
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }

  // A line of the original text: its bytes and its UTF-8 form.
  std::pair<std::string, std::string> original_line() {
    std::string bytes, utf8;
    for (int i = below(16); i > 0; --i) {
      const Code& c = code();
      bytes += c.bytes;
      utf8 += utf8_of(c.c);
    }
    return {bytes, utf8};
  }

  Member text_member(std::string name) {
    Member member;
    member.name = std::move(name);
    member.is_text = true;
    std::string eol = chance(80) ? "\r\n" : "\n";
    bool mixed = eol == "\r\n" && chance(25);  // a lone CR here and there
    std::set<std::string> seen;
    int count = 1 + below(10);
    for (int i = 0; i < count; ++i) {
      auto [bytes, utf8] = original_line();
      if (i == 0) {  // a character beyond ASCII makes it text whatever its line ends
        bytes += "\x82\xA0";
        utf8 += "あ";
      }
      if (!seen.insert(utf8).second) continue;  // distinct lines
      std::string end = i + 1 == count && chance(15) ? "" : mixed && chance(30) ? "\r" : eol;
      member.lines.push_back(line_of(utf8, end, bytes));
    }
    if (member.lines.back().end != "" && chance(5)) {
      member.lines.push_back(line_of("\x1A", "", "\x1A"));  // an old end-of-file mark
    }
    std::map<std::string, int> ends;
    for (Line& line : member.lines) {
      member.original += line.expected + line.end;
      originals_[name_key(member)][line.utf8] = {line.expected, line.end};
      line.original_end = line.end;
      if (!line.end.empty()) ++ends[line.end];
    }
    // CR LF wins a tie, then LF.
    for (const char* end : {"\r\n", "\n", "\r"}) {
      if (ends[end] > 0 && ends[end] > ends[member.usual_end]) member.usual_end = end;
    }
    return member;
  }

  Member binary_member(std::string name) {
    Member member;
    member.name = std::move(name);
    member.original = bytes(1 + below(200));
    member.file = member.original;
    return member;
  }

  std::string bytes(int length) {
    std::string out("BM\0", 3);
    for (int i = 0; i < length; ++i) out += static_cast<char>(below(256));
    return out;
  }

  // A line an editor typed: new characters, now and then one that Shift_JIS
  // lacks; a line equal to an original one takes that line's bytes.
  Line typed_line(const Member& member, const std::string& end, bool may_lack) {
    Line line = line_of("", end, "");
    for (int i = below(12); i > 0; --i) {
      if (may_lack && chance(15)) {
        char32_t c = kLacking[static_cast<std::size_t>(below(static_cast<int>(kLacking.size())))];
        line.utf8 += utf8_of(c);
        line.lacking.push_back(c);
        line.lacking_columns.push_back(characters(line.utf8));
      } else {
        line.utf8 += utf8_of(code().c);
      }
    }
    settle(member, line);
    return line;
  }

  // What the pack must make of a line: the original's bytes and line end for
  // a line equal to one of them, else the usual code of each character.
  void settle(const Member& member, Line& line) {
    const auto& originals = originals_[name_key(member)];
    auto kept = originals.find(line.utf8);
    line.expected.clear();
    line.original_end.clear();
    if (kept != originals.end()) {
      std::tie(line.expected, line.original_end) = kept->second;
      return;
    }
    for (std::size_t at = 0; at < line.utf8.size();) {
      std::optional<text::Decoded> d = text::utf8_decode(line.utf8, at);
      text::cp932_encode(d->c, line.expected);
      at += d->length;
    }
  }

  // Edits a text as a translator would: lines removed, retyped and added;
  // with `may_lack`, now and then a character Shift_JIS lacks, and sometimes
  // a line of more such characters than a refusal names.
  void edit(Member& member, bool may_lack) {
    std::string eol = member.lines.front().end.empty() ? "\r\n" : member.lines.front().end;
    for (int edits = 1 + below(3); edits > 0; --edits) {
      std::size_t at = static_cast<std::size_t>(below(static_cast<int>(member.lines.size())));
      int kind = below(3);
      if (kind == 0 && member.lines.size() > 1) {
        member.lines.erase(member.lines.begin() + static_cast<std::ptrdiff_t>(at));
      } else if (kind == 1) {
        std::string end = member.lines[at].end.empty() ? "" : member.lines[at].end;
        member.lines[at] = typed_line(member, end, may_lack);
      } else {
        member.lines.insert(member.lines.begin() + static_cast<std::ptrdiff_t>(at),
                            typed_line(member, eol, may_lack));
      }
    }
    if (may_lack && chance(50)) {
      Line pasted = line_of("", eol, "");
      for (int i = 21 + below(10); i > 0; --i) {
        pasted.utf8 += utf8_of(kLacking.front());
        pasted.lacking.push_back(kLacking.front());
        pasted.lacking_columns.push_back(characters(pasted.utf8));
      }
      member.lines.insert(member.lines.begin(), pasted);
    }
  }

  // Every character that Shift_JIS lacks replaced by one of the code page.
  void fix(Member& member) {
    for (Line& line : member.lines) {
      if (line.lacking.empty()) continue;
      std::string fixed;
      for (std::size_t at = 0; at < line.utf8.size();) {
        std::optional<text::Decoded> d = text::utf8_decode(line.utf8, at);
        std::string scratch;
        fixed += text::cp932_encode(d->c, scratch) ? utf8_of(d->c) : utf8_of(code().c);
        at += d->length;
      }
      line.utf8 = fixed;
      line.lacking.clear();
      line.lacking_columns.clear();
      settle(member, line);
    }
  }

  static std::size_t characters(const std::string& utf8) {
    std::size_t count = 0;
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
  }

 private:
  static std::string name_key(const Member& member) { return member.name; }

  std::mt19937 random_;
  // per member: each line's UTF-8 -> its bytes and its end
  std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> originals_;
};

// A text as the folder holds it, and as the pack must write it: each line
// the end of the original line it equals, any other the original's usual
// end; a last line without an end stays so.
std::string file_of(const Member& member) {
  std::string out = member.byte_order_mark ? "\xEF\xBB\xBF" : "";
  for (const Line& line : member.lines) out += line.utf8 + line.end;
  return out;
}

std::string expected_bytes(const Member& member) {
  if (!member.is_text) return member.file;
  std::string out;
  for (const Line& line : member.lines) {
    // An original of one line without an end has no usual one to give.
    // A string, not a view: the choice is a temporary string.
    std::string end = line.end.empty()             ? ""
                      : !line.original_end.empty() ? line.original_end
                      : !member.usual_end.empty()  ? member.usual_end
                                                   : line.end;
    out += line.expected + end;
  }
  return out;
}

// The line naming a character Shift_JIS lacks, as bcdtool shows it.
std::string lacking_line(const std::string& path, std::size_t line, std::size_t column,
                         char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
  return said("kTextUnencodable",
              {path, std::to_string(line), std::to_string(column), utf8_of(c), code});
}

// Whether bcdpack's redirected output (Shift_JIS, CR LF) holds the line as
// bcdtool shows it. The character itself is written as each platform
// escapes what Shift_JIS lacks (\xNN bytes here, \uXXXX on Windows, whose
// code page even holds U+E000), so only the text around it is compared.
bool bcdpack_says(const std::string& out, const std::string& bcdtool_line, char32_t c) {
  if (c == 0) return out.find(console_text(bcdtool_line)) != std::string::npos;
  std::string character = utf8_of(c);
  std::size_t at = bcdtool_line.rfind(character);
  std::string before = console_text(bcdtool_line.substr(0, at));
  std::string after = console_text(bcdtool_line.substr(at + character.size()));
  for (std::size_t found = out.find(before); found != std::string::npos;
       found = out.find(before, found + 1)) {
    std::size_t line_end = out.find('\n', found);
    std::size_t tail = out.find(after, found + before.size());
    if (tail != std::string::npos && tail + after.size() == line_end + 1) return true;
  }
  return false;
}

class TextRoundTrip : public ::testing::TestWithParam<unsigned> {};

TEST_P(TextRoundTrip, PackTextUndoesExtractTextAndRefusesWhatShiftJisLacks) {
  TextGame make(GetParam());
  bool by_bcdtool = GetParam() % 2 == 0;
  // bcdtool speaks English in every other of its seeds; bcdpack's stream is
  // Japanese.
  Language language = by_bcdtool && GetParam() % 4 == 0 ? Language::en : Language::ja;
  std::vector<Member> members;
  const std::vector<std::string> stems = {"m", "台詞", "表"};
  for (int i = 1 + make.below(7); i >= 0; --i) {
    std::string stem = stems[static_cast<std::size_t>(make.below(3))] + std::to_string(i);
    members.push_back(make.chance(60) ? make.text_member(stem + ".txt")
                                      : make.binary_member(stem + ".bin"));
  }
  std::string list = "[BinaryCombineData]\r\ndata.bcd\r\n";
  std::string archive;
  for (const Member& member : members) {
    list += "[" + sjis(member.name) + "]\r\n" + std::to_string(archive.size()) + "\r\n" +
            std::to_string(member.original.size()) + "\r\n";
    archive += member.original;
  }
  Sandbox box;
  box.lay_out(box.root(), {file("src/data.bcl", list), file("src/data.bcd", archive),
                           dir("work/out"), dir("work/out2")});
  RunOptions bcdtool{.tool = Tool::tool};
  RunResult extracted = run_tool({"extract", "-q", "--text", "../src"}, box.work(), bcdtool);
  ASSERT_EQ(extracted.status, 0) << extracted.err;
  fs::path folder = box.work() / "data";
  Tree files = read_tree(folder);
  for (const Member& member : members) {
    EXPECT_EQ(files[member.name], member.is_text ? file_of(member) : member.original)
        << member.name;
  }

  auto pack = [&](std::vector<std::string> args) {
    if (by_bcdtool) args.insert(args.begin(), "pack");
    RunOptions options{.tool = by_bcdtool ? Tool::tool : Tool::pack};
    if (by_bcdtool) options.environment = {"BCDTOOL_LANG=" + std::string(code(language))};
    return run_tool(args, box.work(), options);
  };
  RunResult packed = pack({"--text", "-o", "out", "-l", "../src/data.bcl", "data"});
  ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  EXPECT_EQ(read_tree(box.work() / "out"), (Tree{{"data.bcl", list}, {"data.bcd", archive}}));

  bool lacking = false;
  for (Member& member : members) {
    if (!make.chance(60)) continue;
    if (!member.is_text) {
      member.file = make.bytes(make.below(100));
      continue;
    }
    bool may_lack = make.chance(40);
    make.edit(member, may_lack);
    if (make.chance(30)) {  // an editor that writes every line end its own way
      std::string own = make.chance(50) ? "\n" : "\r\n";
      for (Line& line : member.lines) {
        if (!line.end.empty()) line.end = own;
      }
    }
    member.byte_order_mark = make.chance(20);
    for (const Line& line : member.lines) lacking = lacking || !line.lacking.empty();
  }
  for (const Member& member : members) {
    box.lay_out(folder, {file(member.name, member.is_text ? file_of(member) : member.file)});
  }

  if (lacking) {
    std::vector<std::string> lines;  // as bcdtool shows them
    std::vector<char32_t> characters;
    for (const Member& member : members) {
      std::string path = "data\\" + member.name;
      std::size_t named = 0, all = 0;
      for (std::size_t n = 0; n < member.lines.size(); ++n) {
        const Line& line = member.lines[n];
        for (std::size_t k = 0; k < line.lacking.size(); ++k, ++all) {
          if (named == 20) continue;
          lines.push_back(render(
              lacking_line(path, n + 1, line.lacking_columns[k], line.lacking[k]), language));
          characters.push_back(line.lacking[k]);
          ++named;
        }
      }
      if (all > named) {
        lines.push_back(
            render(said("kTextMoreUnencodable", {std::to_string(all - named), path}), language));
        characters.push_back(0);
      }
    }
    for (const char* dry : {"-n", ""}) {
      SCOPED_TRACE(*dry ? "dry run" : "real run");
      std::vector<std::string> args = {"--text", "-o", "out2", "-l", "../src/data.bcl", "data"};
      if (*dry) args.push_back(dry);
      RunResult refused = pack(args);
      EXPECT_EQ(refused.status, 2);
      const std::string& said = by_bcdtool ? refused.err : refused.out;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        bool said_so = by_bcdtool ? said.find(lines[i]) != std::string::npos
                                  : bcdpack_says(said, lines[i], characters[i]);
        EXPECT_TRUE(said_so) << lines[i] << "in:\n" << said;
      }
      std::size_t named = 0;
      const std::string mark = language == Language::en ? "Shift_JIS form"
                               : by_bcdtool             ? "Shift_JIS にない文字"
                                                        : sjis("Shift_JIS にない文字");
      for (std::size_t at = said.find(mark); at != std::string::npos;
           at = said.find(mark, at + 1)) {
        ++named;
      }
      EXPECT_EQ(named, lines.size()) << said;
      EXPECT_EQ(read_tree(box.work() / "out2"), Tree{}) << "a refused pack wrote";
    }
    for (Member& member : members) {
      if (!member.is_text) continue;
      make.fix(member);
      box.lay_out(folder, {file(member.name, file_of(member))});
    }
  }

  packed = pack({"--text", "-o", "out2", "-l", "../src/data.bcl", "data"});
  ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
  RunResult back = run_tool({"extract", "-q", "-o", "back", "out2/data.bcl"}, box.work(), bcdtool);
  ASSERT_EQ(back.status, 0) << back.err;
  Tree packed_members = read_tree(box.work() / "back" / "data");
  for (const Member& member : members) {
    EXPECT_EQ(packed_members[member.name], expected_bytes(member)) << member.name;
  }
}

std::vector<unsigned> seeds() {
  std::vector<unsigned> list;
  for (unsigned seed = 1; seed <= 30; ++seed) list.push_back(seed);
  return list;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TextRoundTrip, ::testing::ValuesIn(seeds()),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace e2e
