#include "pack/folder_contents.h"

#include <algorithm>

#include "common/messages.h"
#include "common/print.h"
#include "pack/leftover_files.h"
#include "platform/folder.h"

namespace bcd {
namespace {

// No record name is longer than the game's name line; a folder path far
// past it (three bytes a character, as UTF-8 may take) can only give
// unusable names, and a walk that stops there stays shallow.
constexpr std::size_t kLongestSubfolder = 3 * 123;

std::string joined(std::string_view subfolder, std::string_view name, char separator) {
  if (subfolder.empty()) return std::string(name);
  std::string path(subfolder);
  path += separator;
  path += name;
  return path;
}

class FolderWalk {
 public:
  FolderWalk(std::string_view folder, std::string_view out_dir)
      : folder_(folder), out_dir_(out_dir), out_id_(platform::directory_id(out_dir)) {}

  std::optional<std::vector<FolderFile>> walk();

 private:
  // A folder still to read; `hidden`: a leftover folder or one inside it.
  struct Pending {
    std::string subfolder;
    bool hidden = false;
  };

  bool read_one(const Pending& folder);
  void take(const Pending& folder, const platform::FolderEntry& entry);
  void take_hidden(const Pending& folder, const platform::FolderEntry& entry);
  void refuse(const std::string& subfolder, const platform::FolderEntry& entry,
              std::string_view message);

  bool is_output(const std::string& subfolder);

  std::string_view folder_;
  std::string_view out_dir_;
  std::optional<platform::FileId> out_id_;
  std::vector<Pending> pending_;
  std::vector<FolderFile> files_;
  bool refused_ = false;
};

void FolderWalk::refuse(const std::string& subfolder, const platform::FolderEntry& entry,
                        std::string_view message) {
  std::string shown = shown_path(subfolder, entry.name);
  print_diagnostic(message, {{native(folder_), native("\\"), native(shown)}});
  refused_ = true;
}

// What a leftover folder holds is there for a record that names it, and
// otherwise skipped without a word: the folder's own line says so, and
// whatever else stands in it (links, unreadable folders) is no concern of
// the pack.
void FolderWalk::take_hidden(const Pending& folder, const platform::FolderEntry& entry) {
  if (entry.kind == platform::EntryKind::regular) {
    files_.push_back({folder.subfolder, entry.name, entry.size, true, true});
  } else if (entry.kind == platform::EntryKind::directory &&
             folder.subfolder.size() + entry.name.size() < kLongestSubfolder) {
    pending_.push_back({joined(folder.subfolder, entry.name, '/'), true});
  }
}

void FolderWalk::take(const Pending& folder, const platform::FolderEntry& entry) {
  const std::string& subfolder = folder.subfolder;
  bool leftover = is_leftover(entry.name);
  if (folder.hidden) {
    take_hidden(folder, entry);
  } else if (entry.kind == platform::EntryKind::regular) {
    files_.push_back({subfolder, entry.name, entry.size, leftover});
  } else if (leftover) {
    report_skipped(folder_, {subfolder, entry.name, 0, true});
    take_hidden({subfolder, true}, entry);
  } else if (entry.kind != platform::EntryKind::directory) {
    refuse(subfolder, entry, msg::kNotRegularFile);
  } else if (subfolder.size() + entry.name.size() >= kLongestSubfolder) {
    refuse(subfolder, entry, msg::kUnusableName);
  } else {
    pending_.push_back({joined(subfolder, entry.name, '/'), false});
  }
}

bool FolderWalk::is_output(const std::string& subfolder) {
  if (!out_id_ || platform::directory_id(folder_dir(folder_, subfolder)) != out_id_) return false;
  print_diagnostic(msg::kOutputIsFolder, {native(out_dir_)});
  return true;
}

bool FolderWalk::read_one(const Pending& folder) {
  std::optional<std::vector<platform::FolderEntry>> entries =
      platform::list_folder(folder_dir(folder_, folder.subfolder));
  if (!entries) return false;
  // Sorted, so that messages and the walk come in the same order everywhere.
  std::sort(entries->begin(), entries->end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  // Most entries are files: room for them at once rather than by doubling
  // as they come, still at least doubling over many small folders.
  std::size_t wanted = files_.size() + entries->size();
  if (wanted > files_.capacity()) files_.reserve(std::max(wanted, 2 * files_.capacity()));
  for (const platform::FolderEntry& entry : *entries) take(folder, entry);
  return true;
}

std::optional<std::vector<FolderFile>> FolderWalk::walk() {
  if (!read_one({})) {
    print_diagnostic(msg::kNoDirectory, {native(folder_)});
    return std::nullopt;
  }
  while (!pending_.empty()) {
    Pending folder = std::move(pending_.back());
    pending_.pop_back();
    if (is_output(folder.subfolder)) {
      refused_ = true;
    } else if (!read_one(folder) && !folder.hidden) {
      std::string shown = shown_path("", folder.subfolder);
      print_diagnostic(msg::kReadFailed, {{native(folder_), native("\\"), native(shown)}});
      refused_ = true;
    }
  }
  if (refused_) return std::nullopt;
  return std::move(files_);
}

}  // namespace

std::string folder_dir(std::string_view folder, std::string_view subfolder) {
  if (subfolder.empty()) return std::string(folder);
  return joined(folder, subfolder, '/');
}

std::string shown_path(std::string_view subfolder, std::string_view native_name) {
  std::string path = joined(subfolder, native_name, '\\');
  std::replace(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(subfolder.size()), '/',
               '\\');
  return path;
}

void report_skipped(std::string_view folder, const FolderFile& file) {
  if (file.in_leftover_folder) return;  // its folder has been named
  std::string shown = shown_path(file.subfolder, file.native_name);
  print_notice(msg::kSkippedLeftover, {{native(folder), native("\\"), native(shown)}});
}

std::optional<std::vector<FolderFile>> read_folder(std::string_view folder,
                                                   std::string_view out_dir) {
  return FolderWalk(folder, out_dir).walk();
}

}  // namespace bcd
