#include "tool/extract_action.h"

#include "common/messages.h"
#include "extract/list_open.h"
#include "extract/member_extract.h"
#include "path/member_path.h"
#include "path/path_split.h"
#include "platform/process.h"
#include "tool/run_language.h"

namespace bcd::tool {
namespace {

void join_shown(std::string& shown, std::span<const std::string_view> parts) {
  shown.clear();
  for (std::string_view part : parts) {
    if (!shown.empty()) shown += platform::shown_separator();
    shown += part;
  }
}

}  // namespace

Extraction::Extraction(const ExtractOptions& options, RunStatus& status,
                       std::vector<platform::FileId> scan_inputs, ProgressLine* progress)
    : options_(options),
      status_(status),
      progress_(progress),
      tree_(options.out_dir),
      scan_inputs_(std::move(scan_inputs)) {
  if (options_.out_dir != ".") {
    shown_prefix_ = options_.out_dir;
    if (!platform::is_native_separator(shown_prefix_.back())) {
      shown_prefix_ += platform::shown_separator();
    }
  }
}

void Extraction::begin_list(const ListContext& list) {
  title_ = output_directory_name(list.archive_name);
  parts_.assign(1, title_);
  key_.clear();
  add_to_key(key_, title_);
  title_key_length_ = key_.size();
  archive_.emplace(*list.archive);
  inputs_ = inputs_in_use(list.source_dir, *list.list_file, *list.archive, scan_inputs_);
  lists_.push_back({list.shown_list, list.archive->id()});
}

// Into parts_, after the archive's folder: the name's parts, all of them or
// its last.
bool Extraction::target_parts(const ListContext& list, const ListRecord& record) {
  parts_.assign(1, title_);
  if (options_.flat) {
    parts_.push_back(path_tail_view(record.entry_name()));
    return true;
  }
  return path_inside_folder(list, record, status_, parts_);
}

// A path taken as a member's folder, told from one taken as a member's file.
constexpr std::uint32_t kFolder = 0x80000000U;

void Extraction::member_key(std::span<const std::string_view> parts) {
  key_.resize(title_key_length_);  // the archive's folder: never a member's file
  folder_key_ends_.clear();
  for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
    add_to_key(key_, parts[i]);
    folder_key_ends_.push_back(key_.size());
  }
  add_to_key(key_, parts.back());
}

// The record whose file is this member's path or one of its folders, or
// whose folder is this member's path; takes the paths for `index` as it goes.
std::optional<Extraction::InTheWay> Extraction::record_in_the_way(std::uint32_t index) {
  std::string_view folders = std::string_view(key_).substr(
      0, folder_key_ends_.empty() ? title_key_length_ : folder_key_ends_.back());
  if (folders != folders_taken_) {
    for (std::size_t end : folder_key_ends_) {
      std::optional<std::uint32_t> first =
          taken_.take(std::string_view(key_).substr(0, end), index | kFolder);
      if (first && !(*first & kFolder)) {
        folders_taken_.clear();
        return InTheWay{*first, false};
      }
    }
    folders_taken_ = folders;
  }
  std::optional<std::uint32_t> first = taken_.take(key_, index);
  if (first) return InTheWay{*first & ~kFolder, !(*first & kFolder)};
  return std::nullopt;
}

Extraction::PathTaken Extraction::take_path(std::string_view name, Bytes bytes) {
  auto index = static_cast<std::uint32_t>(takers_.size());
  auto list = static_cast<std::uint32_t>(lists_.size() - 1);
  takers_.push_back(
      {names_.keep(name).data(), static_cast<std::uint32_t>(name.size()), list, bytes});
  std::optional<InTheWay> first = record_in_the_way(index);
  if (!first) return PathTaken::first;
  const Taker& taker = takers_[first->index];
  // The same bytes of the same archive at the same path, as two lists over
  // one archive give them: one file, whichever list named it first.
  const std::optional<platform::FileId>& archive = lists_[taker.list].archive;
  if (first->same_file && archive && archive == lists_[list].archive &&
      taker.bytes.offset == bytes.offset && taker.bytes.size == bytes.size) {
    return PathTaken::shared;
  }
  std::string_view first_name(taker.name, taker.name_length);
  print_diagnostic(msg::kToolSamePath, {native(lists_[taker.list].shown), shift_jis(first_name),
                                        native(lists_[list].shown), shift_jis(name)});
  status_.fail();
  return PathTaken::clash;
}

void Extraction::write(const ListContext& list, const ListRecord& record,
                       const platform::OutputDirectory& dir, std::string_view file, Bytes bytes,
                       const MessageArg& shown) {
  std::int32_t size = bytes.size;
  WhenExisting existing =
      options_.existing == Existing::overwrite ? WhenExisting::replace : WhenExisting::keep;
  bool converted = false;
  platform::SystemError error;
  auto write_into = [&](const platform::OutputDirectory& into) {
    return options_.text
               ? write_member_as_text(into, shift_jis(file), inputs_.files, existing, bytes.offset,
                                      size, *archive_, text_room_, converted, &error)
               : write_member(into, shift_jis(file), inputs_.files, existing, bytes.offset, size,
                              *archive_, &error);
  };
  MemberWrite outcome = write_into(dir);
  if (outcome == MemberWrite::open_failed) {
    if (const platform::OutputDirectory* kept = tree_.release_all_but(&dir)) {
      outcome = write_into(*kept);
    }
  }
  // Each failure names the list and the record it came from, and the file.
  // The system's reason is looked up only for a failure: most members have none.
  MessageArg entry = shift_jis(record.entry_name());
  switch (outcome) {
    case MemberWrite::exists:
      ++status_.existing;
      if (options_.existing == Existing::refuse) {
        print_diagnostic(msg::kToolMemberExists, {list.list_arg(), entry, shown});
        status_.fail();
      }
      return;
    case MemberWrite::open_failed:
      print_diagnostic(msg::kToolCreateFailed,
                       {list.list_arg(), entry, shown, native(reason_text(error))});
      status_.fail();
      return;
    case MemberWrite::write_failed:
      print_diagnostic(msg::kToolWriteFailed,
                       {list.list_arg(), entry, shown, native(reason_text(error))});
      status_.fail();
      return;
    case MemberWrite::interrupted:
      return;
    case MemberWrite::cut_short:
      // What the archive had is left, as bcdunpack leaves it, but the member
      // is not whole: neither a line for it nor its bytes in the summary.
      print_diagnostic(msg::kToolMemberCut, {list.list_arg(), entry, shown});
      status_.fail();
      return;
    case MemberWrite::written:
      break;
  }
  ++status_.records;
  status_.bytes += size;
  if (converted) ++*status_.texts;
  if (!options_.quiet) print(msg::kToolExtracted, {shown});
  if (progress_) progress_->advance(status_.records, status_.bytes);
}

void Extraction::record(const ListContext& list, const ListRecord& record) {
  std::optional<RecordNumbers> numbers = readable_numbers(list, record, status_);
  if (!numbers) return;
  if (!target_parts(list, record)) return;
  join_shown(shown_path_, parts_);
  MessageArg shown = {native(shown_prefix_), shift_jis(shown_path_)};
  Bytes bytes = {numbers->offset, numbers->size};
  member_key(parts_);
  if (take_path(record.entry_name(), bytes) != PathTaken::first) return;
  std::string_view file = parts_.back();
  parts_.pop_back();
  const platform::OutputDirectory* dir = tree_.folder(parts_, inputs_.source_dir);
  if (!dir) {
    if (!tree_.root_failed()) {
      std::string folder;
      join_shown(folder, parts_);
      std::string reason = reason_text(tree_.failure());
      print_diagnostic(msg::kToolFolderFailed, {list.list_arg(),
                                                shift_jis(record.entry_name()),
                                                {native(shown_prefix_), shift_jis(folder)},
                                                native(reason)});
    }
    status_.fail();
    return;
  }
  write(list, record, *dir, file, bytes, shown);
}

}  // namespace bcd::tool
