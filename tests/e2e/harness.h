// Runs the built tool as a user would, in a scratch folder of its own, and
// reads back what it printed and wrote.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

// Readable (UTF-8) text as the Shift_JIS bytes the tool writes.
std::string sjis(std::string_view utf8);

// A whole expected console text: Shift_JIS, every line feed as CR LF.
std::string console_text(std::string_view utf8);

// One thing to lay out before a run.
struct Node {
  enum class Kind { file, dir, symlink, fifo, hardlink };
  std::string path;     // relative to the folder it is laid out in; UTF-8
  std::string content;  // file bytes, the symlink's target, or the file a hard link shares
  Kind kind = Kind::file;
  mode_t mode = 0;  // 0: the default for its kind
};

Node file(std::string path, std::string content, mode_t mode = 0);
Node dir(std::string path, mode_t mode = 0);
Node symlink(std::string path, std::string target);
Node fifo(std::string path);
// A second name for the file `existing` (relative to the same folder).
Node hardlink(std::string path, std::string existing);

// A fresh folder with src/ (the game directory) and work/ (the current
// directory of the run); removed with everything in it afterwards.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const fs::path& root() const { return root_; }
  fs::path source() const { return root_ / "src"; }
  fs::path work() const { return root_ / "work"; }

  void lay_out(const fs::path& base, const std::vector<Node>& nodes) const;

 private:
  fs::path root_;
};

enum class Tool { unpack, pack, tool };

struct RunOptions {
  Tool tool = Tool::unpack;   // bcdpack: BCDPACK, bcdtool: BCDTOOL, else the build's own
  off_t file_size_limit = 0;  // RLIMIT_FSIZE for the tool, SIGXFSZ ignored; 0: none
  int open_files_limit = 0;   // RLIMIT_NOFILE for the tool; 0: as the tests have it
  int timeout_seconds = 0;    // the tool is killed after this long; 0: no limit
  // Root without the rights to pass over file modes, as a plain user runs it.
  bool without_privileges = false;
  // The reader of standard output goes away after this many bytes; 0: never.
  std::size_t close_output_after = 0;
  // Measure the tool's largest resident set (the Linux build only).
  bool measure_memory = false;
  // Standard input a pseudo-terminal that stays open and that nobody types
  // in (under Wine: a console), instead of /dev/null.
  bool input_from_idle_terminal = false;
  // Standard output a descriptor open for reading only (the run's folder):
  // every write to it fails, as on a full disk, and not as a reader gone.
  bool output_unwritable = false;
  // NAME=VALUE settings added to the tool's environment; a NAME alone
  // removes it. bcdtool runs with BCDTOOL_LANG=ja unless they set it.
  std::vector<std::string> environment = {};
};

struct RunResult {
  std::string out;  // standard output, byte for byte
  std::string err;  // standard error, byte for byte (bcdtool's runs only)
  int status = -1;  // exit status, or -1 when it did not exit normally
  bool timed_out = false;
  long peak_memory_kib = 0;  // with measure_memory: the tool's largest resident set
};

// Runs the tool (for bcdunpack BCDUNPACK, else the build's own, behind BCDUNPACK_RUNNER
// when set, e.g. wine) in `cwd` with `args`, standard output to a pipe.
RunResult run_tool(const std::vector<std::string>& args, const fs::path& cwd,
                   const RunOptions& options = {});

// Runs the tool as run_tool does, but with a fresh pseudo-terminal as its
// standard input and output, as from an interactive shell. The terminal
// passes bytes through untouched (no LF to CR LF of its own), so `out` is
// exactly what the tool wrote to it. The Windows build runs on a console
// whose code page is 437, so that it reads right only through the console's
// wide-character output.
// `wrapper` is a command line that the Linux tool runs under (e.g. strace),
// with the tool's own command line added at its end.
RunResult run_tool_on_terminal(const std::vector<std::string>& args, const fs::path& cwd,
                               const std::vector<std::string>& wrapper = {},
                               Tool tool = Tool::unpack);

// Whether the tool runs under a Windows runner (Wine).
bool runs_windows_build();

struct PromptRun {
  RunResult result;
  bool prompt_shown = false;      // `prompt` came up on the terminal
  bool waited_at_prompt = false;  // and the tool was still running a second later
};

// Runs the tool directly on a fresh pseudo-terminal, its standard input and
// output, as the system runs a program in a console window of its own (under
// Wine the terminal becomes a console that no other process shares). Once
// `prompt` (UTF-8) shows, waits a second, then types Enter.
PromptRun run_tool_alone_on_terminal(const std::vector<std::string>& args, const fs::path& cwd,
                                     std::string_view prompt, Tool tool = Tool::unpack);

// Everything below `dir`: relative path -> file content, "<dir>" for a
// directory, "-> target" for a symbolic link, "<special>" for anything else.
std::map<std::string, std::string> read_tree(const fs::path& dir);

// A digest of every name, kind, mode and content below `dir`.
std::string fingerprint(const fs::path& dir);

}  // namespace e2e
