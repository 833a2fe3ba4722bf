#include "pack/template_plan.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "common/messages.h"
#include "common/print.h"
#include "extract/list_reader.h"
#include "pack/content_compare.h"
#include "pack/member_layout.h"
#include "pack/member_name.h"
#include "pack/new_records.h"
#include "pack/template_record.h"
#include "pack/text_return.h"
#include "path/path_split.h"
#include "platform/folder.h"
#include "platform/name_forms.h"

namespace bcd {
namespace {

// A template read only in part cannot be copied: what it holds past the
// point where reading stopped is unknown. False, after saying why.
bool refuse_unread(const ListReader& list, const std::string& path, bool hint) {
  switch (list.stop()) {
    case ListReader::Stop::read_failed:
      print_diagnostic(msg::kReadFailed, {native(path)});
      break;
    case ListReader::Stop::line_too_long:
      print_diagnostic(msg::kLineTooLong, {native(path)});
      break;
    case ListReader::Stop::none:
      print_diagnostic(msg::kUnknownFormat, {native(path_tail(path))});
      // The archive given where its list belongs: one step off.
      if (hint && platform::name_key(path_ext(path)) == platform::name_key(".bcd")) {
        print_diagnostic(msg::kHintListNotArchive, {native(path)});
      }
      break;
  }
  return false;
}

class TemplatePlanner {
 public:
  TemplatePlanner(const PackOptions& options, const std::vector<FolderFile>& files)
      : options_(options), files_(files) {}

  std::optional<PackPlan> plan();

 private:
  bool read_template();
  bool check_records();
  bool choose_sources();
  bool settle_shared_names(const std::vector<std::size_t>& same_name);
  bool check_original(const PackMember& member);
  bool unchanged(std::size_t index);
  const ReturnedText& text_of(std::size_t index);
  bool return_text(std::size_t index);
  bool add_unnamed_files();
  TakenNames taken_names() const;
  platform::InputFile* open_folder_file(const FolderFile& file);

  std::string entry_name_of(const PackMember& member) {
    return entry_name(*plan_.template_file, plan_.records[*member.record]);
  }

  const PackOptions& options_;
  const std::vector<FolderFile>& files_;
  std::string dir_;
  std::string list_name_;
  PackPlan plan_;
  Layout layout_ = Layout::flat;
  std::unordered_map<std::string, std::size_t> folder_index_;  // file key -> file, only asked
  std::vector<bool> file_used_;
  std::vector<std::size_t> member_file_;  // the file of a member taken from FOLDER
  std::optional<std::int64_t> original_size_;
  bool original_reported_ = false;                    // that the original archive cannot be opened
  std::optional<platform::InputFile> compared_;       // the folder file open for a comparison
  std::vector<std::optional<ReturnedText>> texts_;    // --text: per member, once examined
  std::optional<platform::ForwardReader> originals_;  // --text: the originals, for a look
  std::string text_buffer_;                           // --text: the file being looked at
};

bool TemplatePlanner::read_template() {
  std::string path = *options_.list;
  dir_ = directory_of(path);
  list_name_ = path_tail(path);
  plan_.template_file = platform::InputFile::open(dir_, native(list_name_));
  if (!plan_.template_file || list_name_.empty()) {
    print_diagnostic(msg::kOpenFailed, {native(path)});
    return false;
  }
  platform::InputFile& file = *plan_.template_file;
  ListReader list([&file](std::span<char> buffer) { return file.read(buffer); });
  if (!list.read_head()) return refuse_unread(list, path, options_.tool_conventions);
  plan_.archive_name = std::string(list.archive_name());
  if (!archive_stays_beside_list(plan_.archive_name)) {
    print_diagnostic(msg::kBadArchiveName, {shift_jis(plan_.archive_name)});
    return false;
  }
  plan_.list_name = list_name_;
  plan_.line_ending = list.header().ending;
  ListRecord record;
  while (list.next(record)) {
    PackMember member;
    member.record = plan_.records.size();
    plan_.records.push_back(kept_of(record));
    plan_.members.push_back(std::move(member));
  }
  if (list.stop() != ListReader::Stop::none) {
    return refuse_unread(list, path, options_.tool_conventions);
  }
  if (list.ended_in_cut_record() && options_.add) {
    print_diagnostic(msg::kCutRecord, {native(list_name_)});
    return false;
  }
  plan_.template_text_end = list.text_end();
  char last = '\n';
  if (plan_.template_text_end > 0 && file.read_at(plan_.template_text_end - 1, {&last, 1}) != 1) {
    print_diagnostic(msg::kReadFailed, {native(path)});
    return false;
  }
  plan_.text_needs_line_end = last != '\n';
  plan_.original = platform::InputFile::open(dir_, shift_jis(plan_.archive_name));
  if (plan_.original) original_size_ = platform::file_size(*plan_.original);
  return true;
}

// Every record must be one that bcdunpack extracts.
bool TemplatePlanner::check_records() {
  bool ok = true;
  for (PackMember& member : plan_.members) {
    const TemplateRecord& record = plan_.records[*member.record];
    member.name = record.file_name;
    if (!record.offset || !record.size || !record.usable_name) {
      print_diagnostic(msg::kInvalidEntry, {shift_jis(entry_name_of(member))});
      ok = false;
      continue;
    }
    member.source_offset = *record.offset;
    member.size = *record.size;
  }
  return ok;
}

// An empty record needs no bytes, so neither the archive nor its length.
bool TemplatePlanner::check_original(const PackMember& member) {
  if (member.size == 0) return true;
  if (!plan_.original) {
    // One failure, one line: not one for each member it would have given.
    if (!original_reported_) {
      print_diagnostic(msg::kOpenFailed,
                       {{native(dir_), native("\\"), shift_jis(plan_.archive_name)}});
    }
    original_reported_ = true;
    return false;
  }
  if (!original_size_ || member.source_offset + member.size > *original_size_) {
    print_diagnostic(msg::kArchiveEndsEarly, {shift_jis(entry_name_of(member))});
    return false;
  }
  return true;
}

platform::InputFile* TemplatePlanner::open_folder_file(const FolderFile& file) {
  compared_ = platform::InputFile::open_listed(folder_dir(options_.folder, file.subfolder),
                                               file.native_name);
  if (!compared_) {
    std::string shown = shown_path(file.subfolder, file.native_name);
    print_diagnostic(msg::kOpenFailed, {{native(options_.folder), native("\\"), native(shown)}});
  }
  return compared_ ? &*compared_ : nullptr;
}

// Whether the member still holds its record's original bytes. A file that
// cannot be compared counts as changed and is packed as it stands.
bool TemplatePlanner::unchanged(std::size_t index) {
  const PackMember& member = plan_.members[index];
  if (member.source == MemberSource::original) return true;
  if (text_of(index).fate == TextFate::kept) return true;
  const FolderFile& file = files_[member_file_[index]];
  if (file.size != member.size || !plan_.original || !original_size_ ||
      member.source_offset + member.size > *original_size_) {
    return false;
  }
  platform::InputFile* folder_file = open_folder_file(file);
  return folder_file &&
         same_bytes(*folder_file, 0, *plan_.original, member.source_offset, member.size);
}

// What --text makes of a member's file: examined once, whether a shared name,
// shared bytes or the pack itself asks first. Nothing to do without --text.
const ReturnedText& TemplatePlanner::text_of(std::size_t index) {
  std::optional<ReturnedText>& text = texts_[index];
  if (text) return *text;
  text.emplace();
  const PackMember& member = plan_.members[index];
  std::int64_t size = *plan_.records[*member.record].size;
  if (!options_.text || member.source != MemberSource::folder || !plan_.original ||
      !original_size_ || member.source_offset + size > *original_size_) {
    return *text;
  }
  const FolderFile& file = files_[member_file_[index]];
  // Too large to be held for a conversion: read in pieces, only to tell.
  bool large =
      size > static_cast<std::int64_t>(text::kMaxTextSize) || file.size > kMaxEditedTextSize;
  std::optional<std::string_view> before;
  if (!large) {
    // The original first: most members are no text, and their files need
    // not be opened twice.
    if (!originals_) originals_.emplace(*plan_.original);
    before = possible_text(*originals_, member.source_offset, size);
    if (!before) return *text;
  }
  std::optional<platform::InputFile> folder_file = platform::InputFile::open_listed(
      folder_dir(options_.folder, file.subfolder), file.native_name);
  // A file that cannot be opened is the writer's to report.
  if (!folder_file) return *text;
  *text = large ? examine_large_text({*plan_.original, member.source_offset, size}, *folder_file,
                                     file.size)
                : examine_text(*before, *folder_file, file.size, text_buffer_);
  return *text;
}

// A UTF-8 file of one of the game's texts packs the bytes it came from when
// it converts back to them, and the code page's form of its edit otherwise;
// each change of form is said, and a character the game cannot show stops
// the pack.
bool TemplatePlanner::return_text(std::size_t index) {
  PackMember& member = plan_.members[index];
  const ReturnedText& text = text_of(index);
  const FolderFile& file = files_[member_file_[index]];
  std::string shown = shown_path(file.subfolder, file.native_name);
  if (!report_returned_text({native(options_.folder), native("\\"), native(shown)}, text)) {
    return false;
  }
  if (text.fate == TextFate::kept) {
    member.source = MemberSource::original;
    member.size = *plan_.records[*member.record].size;
    member.text = TextForm::kept;
  } else if (text.fate == TextFate::converted) {
    member.size = text.size;
    member.text = TextForm::converted;
  }
  return true;
}

// Several records that are written to one file: the file can only be what
// the one written there left (bcdunpack writes them all, so the last stays;
// a folder extraction writes the first and reports the others), and then
// each keeps its own bytes. Any other content is an edit of unclear aim.
bool TemplatePlanner::settle_shared_names(const std::vector<std::size_t>& same_name) {
  std::size_t written = layout_ == Layout::flat ? same_name.back() : same_name.front();
  if (plan_.members[written].source == MemberSource::folder && !unchanged(written)) {
    for (std::size_t i : same_name) {
      print_diagnostic(msg::kSameFileName, {shift_jis(entry_name_of(plan_.members[i]))});
    }
    return false;
  }
  for (std::size_t i : same_name) plan_.members[i].source = MemberSource::original;
  return true;
}

bool TemplatePlanner::choose_sources() {
  std::map<std::string, std::vector<std::size_t>> by_name;
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>> by_bytes;
  member_file_.assign(plan_.members.size(), 0);
  texts_.assign(plan_.members.size(), std::nullopt);
  for (std::size_t i = 0; i < plan_.members.size(); ++i) {
    PackMember& member = plan_.members[i];
    by_bytes[{member.source_offset, member.size}].push_back(i);
    member.source = MemberSource::original;
    std::optional<std::string> key = record_key(plan_.records[i], layout_);
    auto file = key ? folder_index_.find(*key) : folder_index_.end();
    if (file != folder_index_.end()) {
      member.source = MemberSource::folder;
      member.subfolder = files_[file->second].subfolder;
      member.native_name = files_[file->second].native_name;
      member_file_[i] = file->second;
      file_used_[file->second] = true;
    }
    if (key) by_name[*key].push_back(i);
  }
  bool ok = true;
  for (const auto& [key, same_name] : by_name) {
    if (same_name.size() > 1) ok = settle_shared_names(same_name) && ok;
  }
  if (!ok) return false;
  for (const auto& [bytes, same_bytes_group] : by_bytes) {
    std::optional<std::size_t> first_unchanged;
    for (std::size_t i : same_bytes_group) {
      PackMember& member = plan_.members[i];
      if (same_bytes_group.size() < 2 || !unchanged(i)) continue;
      if (first_unchanged) {
        member.source = MemberSource::earlier;
        member.earlier = *first_unchanged;
      } else {
        first_unchanged = i;
      }
    }
  }
  compared_.reset();
  for (std::size_t i = 0; i < plan_.members.size(); ++i) {
    PackMember& member = plan_.members[i];
    if (member.source == MemberSource::folder) {
      member.size = files_[member_file_[i]].size;
      ok = return_text(i) && ok;
    } else if (member.source == MemberSource::original) {
      ok = check_original(member) && ok;
    }
  }
  return ok;
}

bool TemplatePlanner::add_unnamed_files() {
  std::vector<FolderFile> unnamed;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (!file_used_[i]) unnamed.push_back(files_[i]);
  }
  if (unnamed.empty()) return true;
  if (!options_.add) {
    bool refused = false;
    for (const FolderFile& file : unnamed) {
      if (file.leftover) {
        report_skipped(options_.folder, file);
        continue;
      }
      std::string shown = shown_path(file.subfolder, file.native_name);
      print_diagnostic(msg::kNotInList, {{native(options_.folder), native("\\"), native(shown)}});
      refused = true;
    }
    return !refused;
  }
  std::optional<std::vector<PackMember>> added =
      new_members(options_.folder, unnamed, taken_names());
  if (!added) return false;
  for (PackMember& member : *added) plan_.members.push_back(std::move(member));
  return true;
}

// The names a new record may not take: on Windows it would be the same file
// as an existing record's, in either layout.
// A name too long to be kept is longer than any new one.
TakenNames TemplatePlanner::taken_names() const {
  TakenNames taken;
  for (const TemplateRecord& record : plan_.records) {
    if (!record.file_name_kept || !record.folder_part_kept) continue;
    std::string entry = record.folder_part + record.file_name;
    taken.emplace(letter_case_key(entry), entry);
    for (const std::string& part : folder_parts(entry)) taken.emplace(letter_case_key(part), entry);
    if (layout_ == Layout::flat) taken.emplace(letter_case_key(record.file_name), entry);
  }
  return taken;
}

std::optional<PackPlan> TemplatePlanner::plan() {
  if (!read_template() || !check_records()) return std::nullopt;
  std::optional<Layout> layout = choose_layout(options_.folder, plan_.records, files_);
  if (!layout) return std::nullopt;
  layout_ = *layout;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (std::optional<std::string> key = file_key(files_[i], layout_)) folder_index_[*key] = i;
  }
  file_used_.assign(files_.size(), false);
  bool ok = choose_sources();
  ok = add_unnamed_files() && ok;
  if (!ok) return std::nullopt;
  return std::move(plan_);
}

}  // namespace

// The template's directory, in the form InputFile::open joins names to.
std::string directory_of(std::string_view path) {
  std::string dir = path_dir(path);
  if (dir.empty()) return ".";
  if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  if (dir == "/" || dir == "\\") return "";  // the root
  return dir;
}

std::optional<PackPlan> plan_from_template(const PackOptions& options,
                                           const std::vector<FolderFile>& files) {
  return TemplatePlanner(options, files).plan();
}

}  // namespace bcd
