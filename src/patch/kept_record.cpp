/*
 * Writes and reads a text record of what an apply kept: one line per kept file, then one `folder `
 * line per folder the apply made. write_kept_record puts file lines first and folder lines after
 * them. read_kept_record checks that exact shape against an expected file count. made_folders_of
 * pulls out only the folder lines, so the folders can be removed even when the file lines are not
 * needed.
 */
#include "patch/kept_record.h"

#include <string_view>

#include "common/text.h"
#include "game/change_journal.h"

namespace bcd::patch {
namespace {

// Put before the hexadecimal digest, so a line reads `SIZE gaps:DIGEST`; plain hex digits never
// start with it, which is how a reader tells the two kinds apart.
constexpr std::string_view kGaps = "gaps:";

// One line per file: its size and its SHA-256 in hexadecimal, marked when
// it is of the bytes between the members.
std::string line_of(const KeptFile& file) {
  // For example, a 1024-byte gaps entry gives `1024 gaps:` followed by the 64 digits and a
  // newline.
  std::string line = std::to_string(file.size) + " ";
  if (file.gaps) line += kGaps;
  line += file.sha256;
  return line + "\n";
}

constexpr std::string_view kFolderLine = "folder ";
// These two bound the buffer read_kept_record and made_folders_of read the file into.
constexpr std::size_t kMostFolders = 64;
constexpr std::size_t kLongestFolderLine = 8192;

std::string folder_line(const MadeFolder& folder) {
  return std::string(kFolderLine) + game::folder_word(folder) + "\n";
}

}  // namespace

// Never the name a kept game file takes (.NAME.TAG.bcdundo), whatever the
// game's files are called.
std::string kept_record_name(const platform::Digest& id) {
  // The first 12 hex digits of the digest, e.g. `.0123456789ab.bcdkept`.
  std::string name = ".";
  name += std::string_view(platform::hex_digest(id)).substr(0, 12);
  return name + ".bcdkept";
}

bool write_kept_record(const platform::OutputDirectory& game, const std::string& name,
                       const std::vector<KeptFile>& kept, const std::vector<MadeFolder>& made) {
  std::optional<platform::OutputFile> out =
      platform::OutputFile::create_replacement(game, native(name));
  // The replacement is committed only after the whole text is written; on a failed write or commit
  // it is discarded, so no partial record takes the name.
  if (!out) return false;
  std::string text;
  for (const KeptFile& file : kept) text += line_of(file);
  for (const MadeFolder& folder : made) text += folder_line(folder);
  if (out->write(text) && out->commit()) return true;
  out->discard();
  return false;
}

std::optional<std::vector<KeptFile>> read_kept_record(const std::string& game,
                                                      const std::string& name, std::size_t count,
                                                      std::vector<MadeFolder>* made) {
  std::optional<platform::InputFile> file = platform::InputFile::open(game, native(name));
  if (!file) return std::nullopt;
  // Each line is at most 20 digits, a space, the mark, 64 digits and its
  // end; then the folders.
  std::string text(count * (86 + kGaps.size()) + kMostFolders * kLongestFolderLine + 1, '\0');
  std::ptrdiff_t got = file->read_at(0, text);
  // The buffer is one byte longer than any valid record, so a read that fills it means the file is
  // longer than a record of `count` files and is rejected.
  if (got < 0 || static_cast<std::size_t>(got) == text.size()) return std::nullopt;
  text.resize(static_cast<std::size_t>(got));
  // Kept as written: compared line by line with what the files hold now.
  std::vector<KeptFile> kept;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without its newline makes the whole record unreadable.
    if (end == std::string::npos) return std::nullopt;
    std::string line = text.substr(at, end + 1 - at);
    at = end + 1;
    // Folder lines count only after all `count` file lines; one seen earlier is parsed as a file
    // line and fails there.
    if (line.starts_with(kFolderLine) && kept.size() == count) {
      std::optional<MadeFolder> folder = game::folder_of_word(
          std::string_view(line).substr(kFolderLine.size(), line.size() - 1 - kFolderLine.size()));
      if (!folder) return std::nullopt;
      if (made) made->push_back(std::move(*folder));
      continue;
    }
    std::size_t space = line.find(' ');
    // The size must be 1 to 19 digits, which keeps it within int64.
    if (space == std::string::npos || space == 0 || space > 19) return std::nullopt;
    KeptFile entry;
    for (std::size_t i = 0; i < space; ++i) {
      if (line[i] < '0' || line[i] > '9') return std::nullopt;
      entry.size = entry.size * 10 + (line[i] - '0');
    }
    // Drops the space and the trailing newline: from `1024 gaps:D\n` it takes `gaps:D`.
    entry.sha256 = line.substr(space + 1, line.size() - space - 2);
    entry.gaps = entry.sha256.starts_with(kGaps);
    if (entry.gaps) entry.sha256.erase(0, kGaps.size());
    if (entry.sha256.size() != 64) return std::nullopt;
    kept.push_back(entry);
  }
  if (kept.size() != count) return std::nullopt;
  return kept;
}

std::vector<MadeFolder> made_folders_of(const std::string& game, const std::string& name) {
  std::optional<platform::InputFile> file = platform::InputFile::open(game, native(name));
  if (!file) return {};
  std::string text(kMostFolders * kLongestFolderLine + 4096, '\0');
  std::ptrdiff_t got = file->read_at(0, text);
  if (got < 0) return {};
  text.resize(static_cast<std::size_t>(got));
  std::vector<MadeFolder> made;
  std::size_t at = 0;
  // Accepts a match only at the start of a line; a file line cannot begin with `folder `, so only
  // folder lines are taken.
  while ((at = text.find(kFolderLine, at)) != std::string::npos) {
    if (at > 0 && text[at - 1] != '\n') {
      ++at;
      continue;
    }
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    std::optional<MadeFolder> folder = game::folder_of_word(
        std::string_view(text).substr(at + kFolderLine.size(), end - at - kFolderLine.size()));
    // A folder line that does not parse is skipped rather than failing the whole read.
    if (folder) made.push_back(std::move(*folder));
    // Resuming at the newline lets the `text[at - 1]` check pass for a folder line that starts
    // right after it.
    at = end;
  }
  return made;
}

}  // namespace bcd::patch
