#include "pack/new_records.h"

#include <algorithm>
#include <unordered_map>

#include "common/messages.h"
#include "common/print.h"
#include "common/sjis.h"
#include "pack/member_name.h"
#include "platform/name_forms.h"

namespace bcd {
namespace {

using Named = std::pair<std::string, const FolderFile*>;

// The record name of a file below the folder: every part under the name
// rules, joined with backslashes. Each part goes to `read_back`, to be read
// back with those of every other file.
std::optional<std::string> record_name(const FolderFile& file, NamesReadBack& read_back) {
  std::string name;
  std::string_view rest = file.subfolder;
  while (!rest.empty()) {
    std::size_t cut = std::min(rest.find('/'), rest.size());
    std::string_view part = rest.substr(0, cut);
    std::optional<std::string> converted = platform::shift_jis_form(part);
    if (!converted || !follows_name_rules(*converted, part)) return std::nullopt;
    read_back.add(*converted);
    name += *converted + "\\";
    rest.remove_prefix(std::min(cut + 1, rest.size()));
  }
  std::optional<std::string> converted = platform::shift_jis_form(file.native_name);
  if (!converted || !follows_name_rules(*converted, file.native_name)) return std::nullopt;
  read_back.add(*converted);
  name += *converted;
  if (!fits_name_line(name)) return std::nullopt;
  return name;
}

void report_file(std::string_view message, std::string_view folder, const FolderFile& file) {
  std::string shown = shown_path(file.subfolder, file.native_name);
  print_diagnostic(message, {{native(folder), native("\\"), native(shown)}});
}

// Windows holds names equal but for letter case as one file, and the game
// is played there: such pairs are refused, naming both.
bool refuse_case_twins(std::string_view folder, const std::vector<Named>& named,
                       const TakenNames& taken) {
  std::unordered_map<std::string, const FolderFile*> seen;
  seen.reserve(named.size());
  bool refused = false;
  for (const auto& [name, file] : named) {
    std::string key = letter_case_key(name);
    if (auto listed = taken.find(key); listed != taken.end()) {
      print_diagnostic(msg::kSameFileName, {shift_jis(listed->second)});
      report_file(msg::kSameFileName, folder, *file);
      refused = true;
    } else if (auto [first, fresh] = seen.emplace(key, file); !fresh) {
      report_file(msg::kSameFileName, folder, *first->second);
      report_file(msg::kSameFileName, folder, *file);
      refused = true;
    }
  }
  return refused;
}

// Reports `file` as clashing with the record `listed` or the new `other`.
void report_clash(std::string_view folder, const FolderFile& file, const std::string* listed,
                  const FolderFile* other) {
  if (listed) print_diagnostic(msg::kSameFileName, {shift_jis(*listed)});
  if (other) report_file(msg::kSameFileName, folder, *other);
  report_file(msg::kSameFileName, folder, file);
}

// Extracted into folders, a file and a folder of one name (in any letter
// case) cannot both be made: `bg` beside `BG\a.bmp` loses a member.
bool refuse_file_folder_clashes(std::string_view folder, const std::vector<Named>& named,
                                const TakenNames& taken) {
  std::unordered_map<std::string, const FolderFile*> folders;
  for (const auto& [name, file] : named) {
    for (const std::string& part : folder_parts(name)) folders.emplace(letter_case_key(part), file);
  }
  bool refused = false;
  for (const auto& [name, file] : named) {
    std::string as_folder = letter_case_key(name) + '\\';
    if (auto listed = taken.find(as_folder); listed != taken.end()) {
      report_clash(folder, *file, &listed->second, nullptr);
      refused = true;
    } else if (auto other = folders.find(as_folder); other != folders.end()) {
      report_clash(folder, *file, nullptr, other->second);
      refused = true;
    }
    for (const std::string& part : folder_parts(name)) {
      // A folder the template already has: the clash is the game's own.
      if (taken.count(letter_case_key(part))) continue;
      std::string as_file = letter_case_key(part.substr(0, part.size() - 1));
      if (auto listed = taken.find(as_file); listed != taken.end()) {
        report_clash(folder, *file, &listed->second, nullptr);
        refused = true;
      }
    }
  }
  return refused;
}

}  // namespace

std::vector<std::string> folder_parts(std::string_view name) {
  std::vector<std::string> parts;
  for (std::size_t pos = 0; pos < name.size(); pos += sjis::char_length(name, pos)) {
    if (name[pos] == '\\') parts.emplace_back(name.substr(0, pos + 1));
  }
  return parts;
}

std::optional<std::vector<PackMember>> new_members(std::string_view folder,
                                                   const std::vector<FolderFile>& files,
                                                   const TakenNames& taken) {
  // Named first and sorted as names: a member is far larger than its name.
  std::vector<Named> named;
  named.reserve(files.size());
  // Every name's parts are read back at once, before any file is reported:
  // here each file's parts end, and whether its name kept the rules.
  NamesReadBack read_back;
  std::vector<std::size_t> parts_end(files.size());
  std::vector<bool> named_here(files.size(), false);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i].leftover) {
      if (std::optional<std::string> name = record_name(files[i], read_back)) {
        named.emplace_back(std::move(*name), &files[i]);
        named_here[i] = true;
      }
    }
    parts_end[i] = read_back.size();
  }
  std::vector<bool> whole = read_back.whole();
  std::vector<bool> unread(named.size(), false);  // a name some part of which reads back changed
  bool refused = false;
  for (std::size_t i = 0, n = 0; i < files.size(); ++i) {
    const FolderFile& file = files[i];
    if (file.leftover) {
      report_skipped(folder, file);
      continue;
    }
    std::size_t parts_begin = i == 0 ? 0 : parts_end[i - 1];
    bool read_whole = std::all_of(whole.begin() + static_cast<std::ptrdiff_t>(parts_begin),
                                  whole.begin() + static_cast<std::ptrdiff_t>(parts_end[i]),
                                  [](bool part_whole) { return part_whole; });
    if (named_here[i] && read_whole) {
      ++n;
      continue;
    }
    if (named_here[i]) unread[n++] = true;
    report_file(msg::kUnusableName, folder, file);
    refused = true;
  }
  // The checks below still look for clashes among the names that stand.
  std::size_t kept = 0;
  for (std::size_t n = 0; n < named.size(); ++n) {
    if (unread[n]) continue;
    if (kept != n) named[kept] = std::move(named[n]);
    ++kept;
  }
  named.resize(kept);
  // std::string compares its bytes as unsigned char: Shift_JIS byte order.
  // The folder's walk gave them in native order, most often this one
  // already: one pass tells it.
  if (!std::is_sorted(named.begin(), named.end())) std::sort(named.begin(), named.end());
  bool twins = refuse_case_twins(folder, named, taken);
  bool clashes = refuse_file_folder_clashes(folder, named, taken);
  if (twins || clashes || refused) return std::nullopt;
  std::vector<PackMember> members(named.size());
  for (std::size_t i = 0; i < named.size(); ++i) {
    members[i].name = std::move(named[i].first);
    members[i].subfolder = named[i].second->subfolder;
    members[i].native_name = named[i].second->native_name;
    members[i].size = named[i].second->size;
  }
  return members;
}

}  // namespace bcd
