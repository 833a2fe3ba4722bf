#include "pack/member_layout.h"

#include <unordered_map>
#include <unordered_set>

#include "common/messages.h"
#include "common/print.h"
#include "path/path_split.h"
#include "platform/name_forms.h"

namespace bcd {
namespace {

bool has_folder_part(const TemplateRecord& record) {
  return !record.folder_part_kept || !record.folder_part.empty();
}

void add_part(std::string& key, std::string_view native_part) {
  if (!key.empty()) key += '/';
  key += platform::name_key(native_part);
}

// The name's parts from the first folder to the file, each a name of its own.
std::optional<std::vector<std::string>> parts_of(std::string_view name) {
  std::vector<std::string> parts;
  std::string rest(name);
  for (;;) {
    std::string part = path_tail(rest);
    if (!is_single_component(part)) return std::nullopt;
    parts.insert(parts.begin(), part);
    rest = path_dir(rest);
    if (rest.empty()) return parts;
    rest.pop_back();
  }
}

struct Evidence {
  std::vector<const FolderFile*> flat;     // FOLDER/a.bmp for a record bg\a.bmp
  std::vector<const FolderFile*> folders;  // FOLDER/bg/a.bmp for it
};

Evidence gather(const std::vector<TemplateRecord>& records, const std::vector<FolderFile>& files) {
  // Asked only whether a key is there: hashed, not ordered.
  std::unordered_set<std::string> flat_only, flat_plain, in_folders;
  for (const TemplateRecord& record : records) {
    std::optional<std::string> flat = record_key(record, Layout::flat);
    if (!has_folder_part(record)) {
      if (flat) flat_plain.insert(*flat);
      continue;
    }
    if (flat) flat_only.insert(*flat);
    if (std::optional<std::string> key = record_key(record, Layout::folders)) {
      in_folders.insert(*key);
    }
  }
  Evidence evidence;
  for (const FolderFile& file : files) {
    if (file.subfolder.empty()) {
      std::string key = *file_key(file, Layout::flat);
      if (flat_only.count(key) && !flat_plain.count(key)) evidence.flat.push_back(&file);
    } else if (in_folders.count(*file_key(file, Layout::folders))) {
      evidence.folders.push_back(&file);
    }
  }
  return evidence;
}

void name_each(std::string_view folder, const std::vector<const FolderFile*>& files) {
  for (const FolderFile* file : files) {
    std::string shown = shown_path(file->subfolder, file->native_name);
    print_diagnostic(msg::kMixedLayout, {{native(folder), native("\\"), native(shown)}});
  }
}

// Whether each file of FOLDER is the file of exactly one record in that
// layout.
bool each_file_one_record(const std::vector<TemplateRecord>& records,
                          const std::vector<FolderFile>& files, Layout layout) {
  std::unordered_map<std::string, int> records_at;  // asked, never walked in order
  records_at.reserve(records.size());
  for (const TemplateRecord& record : records) {
    if (std::optional<std::string> key = record_key(record, layout)) ++records_at[*key];
  }
  for (const FolderFile& file : files) {
    std::optional<std::string> key = file_key(file, layout);
    auto found = key ? records_at.find(*key) : records_at.end();
    if (found == records_at.end() || found->second != 1) return false;
  }
  return true;
}

// With no file that only one layout explains, FOLDER may still hold only
// top-level files, as a folder extraction edited in its top folder does:
// `a.bmp` for records `bg\a.bmp` and `a.bmp` is the second one's file, while
// taken flat it would be written by both.
Layout undecided_layout(const std::vector<TemplateRecord>& records,
                        const std::vector<FolderFile>& files) {
  bool any_subfolder = false;
  for (const FolderFile& file : files) any_subfolder = any_subfolder || !file.subfolder.empty();
  if (any_subfolder) return Layout::folders;
  if (!files.empty() && !each_file_one_record(records, files, Layout::flat) &&
      each_file_one_record(records, files, Layout::folders)) {
    return Layout::folders;
  }
  return Layout::flat;
}

}  // namespace

std::optional<std::string> record_key(const TemplateRecord& record, Layout layout) {
  // A name longer than any folder holds matches no file.
  if (!record.file_name_kept || !record.usable_name) return std::nullopt;
  std::string key;
  if (layout == Layout::flat) {
    add_part(key, platform::native_form(record.file_name));
    return key;
  }
  if (!record.folder_part_kept) return std::nullopt;
  std::optional<std::vector<std::string>> parts = parts_of(record.folder_part + record.file_name);
  if (!parts) return std::nullopt;
  for (const std::string& part : *parts) add_part(key, platform::native_form(part));
  return key;
}

std::optional<std::string> file_key(const FolderFile& file, Layout layout) {
  if (layout == Layout::flat && !file.subfolder.empty()) return std::nullopt;
  std::string key;
  std::string_view rest = file.subfolder;
  while (!rest.empty()) {
    std::size_t cut = std::min(rest.find('/'), rest.size());
    add_part(key, rest.substr(0, cut));
    rest.remove_prefix(std::min(cut + 1, rest.size()));
  }
  add_part(key, file.native_name);
  return key;
}

std::optional<Layout> choose_layout(std::string_view folder,
                                    const std::vector<TemplateRecord>& records,
                                    const std::vector<FolderFile>& files) {
  Evidence evidence = gather(records, files);
  if (!evidence.flat.empty() && !evidence.folders.empty()) {
    name_each(folder, evidence.flat);
    name_each(folder, evidence.folders);
    return std::nullopt;
  }
  Layout layout = !evidence.folders.empty() ? Layout::folders
                  : !evidence.flat.empty()  ? Layout::flat
                                            : undecided_layout(records, files);
  print_notice(layout == Layout::folders ? msg::kLayoutFolders : msg::kLayoutFlat,
               {native(folder)});
  return layout;
}

}  // namespace bcd
