// The packer on a game made from the fuzzer's bytes: a template (its records'
// text as given, behind a fixed head naming data.bcd), an original archive,
// and the folder that extracting them gives, then edited (files changed,
// deleted and added). The edited folder is packed with --add into out/, where
// an old pair may stand (then with -f, and maybe --backup).
//
//  - A refusal leaves the game, the folder and out/ exactly as they were.
//  - A pack leaves the game and the folder as they were, and extracting the
//    new pair gives the edited folder, with the original bytes wherever a
//    file was deleted (bcdunpack's own extraction of the game supplies them).
//  - Either way nothing else appears in the scratch tree.
//
// Input: [flags] [archive length] [archive bytes] [edit count] [edits, 3 bytes
// each] [the records' text]. The scratch tree lives on /dev/shm when it can.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "extract/list_convert.h"
#include "pack/pack_command.h"

namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "pack_fuzz: %s\n", what);
  std::abort();
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// Every entry below `dir`: a directory as "<dir>", anything but a plain file
// as "<special>".
Tree read_tree(const fs::path& dir) {
  Tree tree;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    std::string name = fs::relative(entry.path(), dir).string();
    if (entry.is_symlink()) {
      tree[name] = "<special>";
    } else if (entry.is_directory()) {
      tree[name] = "<dir>";
    } else if (entry.is_regular_file()) {
      tree[name] = slurp(entry.path());
    } else {
      tree[name] = "<special>";
    }
  }
  return tree;
}

struct Scratch {
  fs::path root;
  int home = -1;  // the fuzzer's own working directory, to come back to
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

void remove_scratch() {
  std::error_code ec;
  fs::remove_all(scratch().root, ec);
}

void make_scratch() {
  Scratch& s = scratch();
  std::string pattern =
      (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
      "bcd-pack-fuzz-XXXXXX";
  require(::mkdtemp(pattern.data()) != nullptr, "no scratch directory");
  s.root = pattern;
  s.home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  require(s.home >= 0, "cannot hold the working directory");
  std::atexit(remove_scratch);
}

// Runs `step` in the directory `dir`.
template <typename Step>
auto inside(const fs::path& dir, Step step) {
  require(::chdir(dir.c_str()) == 0, "cannot enter a scratch directory");
  auto result = step();
  require(::fchdir(scratch().home) == 0, "cannot go back to the fuzzer's directory");
  return result;
}

// bcdunpack's extraction of `list` (in `source`) into `into`: its output
// directory's files, or nothing when the extraction failed anywhere.
std::optional<Tree> extract(const fs::path& source, const std::string& list, const fs::path& into) {
  fs::create_directories(into);
  int result = inside(into, [&] { return bcd::convert_list_file(source.string(), list); });
  Tree tree = read_tree(into / "data");
  fs::remove_all(into);
  if (result != 0) return std::nullopt;
  return tree;
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t byte() {
    if (bytes_.empty()) return 0;
    std::uint8_t b = static_cast<std::uint8_t>(bytes_[0]);
    bytes_.remove_prefix(1);
    return b;
  }
  std::string take(std::size_t n) {
    n = std::min(n, bytes_.size());
    std::string out(bytes_.substr(0, n));
    bytes_.remove_prefix(n);
    return out;
  }
  std::string rest() { return take(bytes_.size()); }

 private:
  std::string_view bytes_;
};

struct Edit {
  std::uint8_t op, which, seed;
};

// New names: plain, Japanese (表 ends in 0x5C in Shift_JIS), and some that
// the game may hold already.
const std::vector<std::string> kNewNames = {"n", "表.txt", "new.dat", "a", "b.txt"};

std::string content_of(std::uint8_t seed) {
  return std::string(seed % 7, static_cast<char>('a' + seed % 26));
}

// The folder as the user leaves it after editing the extraction.
Tree edited(const Tree& extraction, const std::vector<Edit>& edits) {
  Tree folder = extraction;
  for (const Edit& edit : edits) {
    if (edit.op % 3 == 2) {
      folder[kNewNames[edit.which % kNewNames.size()]] = content_of(edit.seed);
      continue;
    }
    if (folder.empty()) continue;
    auto file = std::next(folder.begin(), edit.which % folder.size());
    if (edit.op % 3 == 0) {
      file->second = content_of(edit.seed);
    } else {
      folder.erase(file);
    }
  }
  return folder;
}

void lay_out(const fs::path& dir, const Tree& tree) {
  fs::create_directories(dir);
  for (const auto& [name, content] : tree) write_file(dir / name, content);
}

// Only folders of plain files whose names differ in more than letter case:
// names equal but for case are one file to the game, which another check
// settles.
bool plain_files_apart(const Tree& files) {
  std::set<std::string> keys;
  for (const auto& [name, content] : files) {
    if (content == "<dir>" || content == "<special>" || name.find('/') != std::string::npos) {
      return false;
    }
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!keys.insert(key).second) return false;
  }
  return true;
}

const std::string kHead = "[BinaryCombineData]\r\ndata.bcd\r\n";

void check_pack(Input& in) {
  const Scratch& s = scratch();
  std::uint8_t flags = in.byte();
  std::string archive = in.take(in.byte());
  std::vector<Edit> edits(in.byte() % 8);
  for (Edit& edit : edits) edit = {in.byte(), in.byte(), in.byte()};
  std::string list = kHead + in.rest();

  fs::path source = s.root / "src", folder = s.root / "work" / "ed", out = s.root / "work" / "out";
  fs::create_directories(source);
  write_file(source / "data.bcl", list);
  write_file(source / "data.bcd", archive);
  std::optional<Tree> extraction = extract(source, "data.bcl", s.root / "x");
  Tree files = edited(extraction.value_or(Tree{}), edits);
  if (!plain_files_apart(files)) {
    fs::remove_all(s.root);
    fs::create_directories(s.root);
    return;
  }
  lay_out(folder, files);
  fs::create_directories(out);
  std::vector<std::string> args = {"-o", "out", "-l", "../src/data.bcl", "--add", "ed"};
  if (flags & 1) {
    write_file(out / "data.bcl", "old list");
    write_file(out / "data.bcd", "old archive");
    args.insert(args.begin(), "-f");
  }
  if (flags & 2) args.insert(args.begin(), "--backup");
  const Tree game_before = read_tree(source), out_before = read_tree(out);

  int status = inside(s.root / "work", [&] { return bcd::run_pack("bcdpack", args); });
  require(status == 0 || status == 2, "a status that is neither success nor a refusal");
  require(read_tree(source) == game_before, "the game changed");
  require(read_tree(folder) == files, "the folder changed");
  if (status == 2) {
    require(read_tree(out) == out_before, "a refusal changed the output directory");
  } else if (extraction) {
    Tree expected = *extraction;
    for (const auto& [name, content] : files) expected[name] = content;
    require(extract(out, "data.bcl", s.root / "y") == expected,
            "the new pair does not extract to the edited folder");
    Tree written = read_tree(out);
    // -f keeps each file it replaces as NAME.orig, --backup or not.
    require(written.size() == 2 + ((flags & 1) ? 2 : 0),
            "the output directory holds more than the pair and its backups");
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(s.root)) {
    require(entry.path().filename() == "src" || entry.path().filename() == "work",
            "something was written beside the game and the working directory");
  }
  fs::remove_all(s.root);
  fs::create_directories(s.root);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The tool's messages would bury libFuzzer's own report, which is on stderr.
  int null_out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_out >= 0) ::dup2(null_out, STDOUT_FILENO);
  make_scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  check_pack(in);
  return 0;
}
