#include "pack/pack_output.h"

#include "common/messages.h"
#include "common/print.h"
#include "pack/archive_writer.h"
#include "pack/folder_contents.h"
#include "pack/list_writer.h"
#include "pack/pack_targets.h"
#include "pack/template_record.h"
#include "path/path_split.h"
#include "platform/folder.h"
#include "platform/interruption.h"
#include "platform/name_forms.h"
#include "platform/replace_together.h"

namespace bcd {
namespace {

class PackWriter {
 public:
  PackWriter(const PackOptions& options, PackPlan& plan, std::int64_t archive_size)
      : options_(options), plan_(plan), archive_size_(archive_size) {}
  ~PackWriter() {
    if (made_folder_) platform::remove_empty_folder(*out_, native(folder_target_));
  }

  bool write();
  bool past_commit_point() const { return past_commit_point_; }

 private:
  bool open_targets();
  bool archive_dir_is_folder() const;
  bool target_is_free(const platform::OutputDirectory& dir, Piece name, const MessageArg& shown);
  bool write_archive(platform::OutputFile& archive);
  bool write_member(ArchiveWriter& writer, const PackMember& member);
  std::string member_name(const PackMember& member);
  bool report(CopyOutcome outcome, const MessageArg& source, const MessageArg& target);
  bool finish_both(platform::OutputFile& archive, platform::OutputFile& list);
  bool install(platform::OutputFile& archive, platform::OutputFile& list);
  void report_outcome(const platform::ReplaceOutcome& outcome);
  void print_created(const platform::ReplaceOutcome& outcome);

  MessageArg list_backup_path() const {
    return {native(options_.out_dir), native("\\"), native(plan_.list_name), native(".orig")};
  }
  MessageArg archive_backup_path() const {
    return {native(options_.out_dir), native("\\"), shift_jis(plan_.archive_name), native(".orig")};
  }

  MessageArg list_path() const {
    return {native(options_.out_dir), native("\\"), native(plan_.list_name)};
  }
  MessageArg archive_path() const {
    return {native(options_.out_dir), native("\\"), shift_jis(plan_.archive_name)};
  }

  const PackOptions& options_;
  PackPlan& plan_;
  std::int64_t archive_size_;
  std::optional<platform::OutputDirectory> out_;
  std::optional<platform::OutputDirectory> archive_dir_;
  // Native, as spelled in DIR: the list, the archive's folder (if any) and
  // the archive.
  std::string list_target_;
  std::string folder_target_;
  std::string file_target_;
  bool made_folder_ = false;
  bool past_commit_point_ = false;
};

// The archive would land among the files it is made of, over the member of
// its name, and be packed into the next one.
bool PackWriter::archive_dir_is_folder() const {
  std::optional<platform::FileId> folder = platform::directory_id(options_.folder);
  return folder && archive_dir_->id() == folder;
}

bool PackWriter::target_is_free(const platform::OutputDirectory& dir, Piece name,
                                const MessageArg& shown) {
  return bcd::target_is_free(dir, name, shown, options_.force);
}

// The targets keep the spelling they have in DIR, so that packing over a
// game directory replaces DATA.BCD rather than adding a data.bcd beside it.
bool PackWriter::open_targets() {
  out_ = platform::OutputDirectory::open(options_.out_dir);
  if (!out_) {
    print_diagnostic(msg::kNoDirectory, {native(options_.out_dir)});
    return false;
  }
  std::string file_name = path_tail(plan_.archive_name);
  std::string folder_name = path_dir(plan_.archive_name);
  list_target_ = platform::existing_spelling(*out_, native(plan_.list_name));
  if (!target_is_free(*out_, native(list_target_), list_path())) return false;
  if (folder_name.empty()) {
    archive_dir_ = platform::OutputDirectory::open(options_.out_dir);
  } else {
    folder_name.pop_back();
    folder_target_ = platform::existing_spelling(*out_, shift_jis(folder_name));
    made_folder_ = platform::kind_of(*out_, native(folder_target_)) == platform::EntryKind::missing;
    archive_dir_ = platform::OutputDirectory::make_inside(*out_, native(folder_target_));
    if (!archive_dir_) made_folder_ = false;
  }
  if (!archive_dir_) {
    print_diagnostic(msg::kCannotCreateDirectory,
                     {{native(options_.out_dir), native("\\"), shift_jis(folder_name)}});
    return false;
  }
  if (archive_dir_is_folder()) {
    print_diagnostic(msg::kOutputIsFolder,
                     {{native(options_.out_dir), native("\\"), native(folder_target_)}});
    return false;
  }
  file_target_ = platform::existing_spelling(*archive_dir_, shift_jis(file_name));
  if (folder_target_.empty() &&
      platform::name_key(file_target_) == platform::name_key(list_target_)) {
    print_diagnostic(msg::kBadArchiveName, {shift_jis(plan_.archive_name)});
    return false;
  }
  return target_is_free(*archive_dir_, native(file_target_), archive_path());
}

bool PackWriter::report(CopyOutcome outcome, const MessageArg& source, const MessageArg& target) {
  switch (outcome) {
    case CopyOutcome::ok:
      return true;
    case CopyOutcome::read_failed:
      print_diagnostic(msg::kReadFailed, {source});
      return false;
    case CopyOutcome::size_changed:
      print_diagnostic(msg::kSizeChanged, {source});
      return false;
    case CopyOutcome::write_failed:
      print_diagnostic(msg::kWriteFailed, {target});
      return false;
  }
  return false;
}

// A template's name too long for any folder is not kept in the plan.
std::string PackWriter::member_name(const PackMember& member) {
  if (!member.record) return member.name;
  return file_name(*plan_.template_file, plan_.records[*member.record]);
}

bool PackWriter::write_member(ArchiveWriter& writer, const PackMember& member) {
  print(msg::kMemberName, {shift_jis(member_name(member))});
  print(msg::kMemberSize, {static_cast<std::int32_t>(member.size)});
  if (member.source == MemberSource::earlier) return true;
  if (member.source == MemberSource::original) {
    if (member.size == 0) return true;  // the original archive may not even hold its offset
    return report(writer.append_range(*plan_.original, member.source_offset, member.size),
                  {shift_jis(plan_.archive_name)}, archive_path());
  }
  std::string shown = shown_path(member.subfolder, member.native_name);
  MessageArg source = {native(options_.folder), native("\\"), native(shown)};
  std::optional<platform::InputFile> file = platform::InputFile::open_listed(
      folder_dir(options_.folder, member.subfolder), member.native_name);
  if (!file) {
    print_diagnostic(msg::kOpenFailed, {source});
    return false;
  }
  return report(writer.append_file(*file, member.size), source, archive_path());
}

bool PackWriter::write_archive(platform::OutputFile& archive) {
  ArchiveWriter writer(archive);
  for (const PackMember& member : plan_.members) {
    if (platform::interrupted() || !write_member(writer, member)) return false;
  }
  if (writer.flush()) return true;
  print_diagnostic(msg::kWriteFailed, {archive_path()});
  return false;
}

bool PackWriter::finish_both(platform::OutputFile& archive, platform::OutputFile& list) {
  if (!archive.finish()) {
    print_diagnostic(msg::kWriteFailed, {archive_path()});
    return false;
  }
  if (!list.finish()) {
    print_diagnostic(msg::kWriteFailed, {list_path()});
    return false;
  }
  return true;
}

void PackWriter::report_outcome(const platform::ReplaceOutcome& outcome) {
  print_diagnostic(msg::kWriteFailed, {outcome.failed == 0 ? archive_path() : list_path()});
  for (const platform::ReplaceOutcome::Stranded& stranded : outcome.stranded) {
    // Beside the file it belongs to, in the archive's folder or in DIR.
    std::string dir = options_.out_dir;
    if (stranded.index == 0 && !folder_target_.empty()) dir += "\\" + folder_target_;
    print_diagnostic(msg::kOldFileKeptAs, {{native(dir), native("\\"), native(stranded.name)}});
  }
}

void PackWriter::print_created(const platform::ReplaceOutcome& outcome) {
  print_notice(msg::kListCreated, {list_path()});
  print_notice(msg::kArchiveCreated, {archive_path()});
  if (outcome.backed_up[1]) print_notice(msg::kBackupCreated, {list_backup_path()});
  if (outcome.backed_up[0]) print_notice(msg::kBackupCreated, {archive_backup_path()});
}

// The one step that changes DIR: the archive goes in first, then the list,
// each old file moved aside until both are in.
bool PackWriter::install(platform::OutputFile& archive, platform::OutputFile& list) {
  std::vector<std::string> archive_folder;
  if (!folder_target_.empty()) archive_folder.push_back(folder_target_);
  const platform::Replacement pair[] = {{&archive, options_.backup, archive_folder},
                                        {&list, options_.backup, {}}};
  platform::ReplaceOutcome outcome = platform::replace_together(pair, *out_);
  if (!outcome.placed) {
    report_outcome(outcome);
    return false;
  }
  made_folder_ = false;
  print_created(outcome);
  print_notice(msg::kPackDone);
  print_notice(msg::kPackSummary, {static_cast<std::int32_t>(plan_.members.size()),
                                   static_cast<std::int32_t>(archive_size_)});
  return true;
}

bool PackWriter::write() {
  if (!open_targets()) return false;
  // Neither file shows under its name before install(); one not installed
  // is removed when it goes.
  std::optional<platform::OutputFile> archive =
      platform::OutputFile::create_replacement(*archive_dir_, native(file_target_));
  if (!archive) {
    print_diagnostic(msg::kOpenFailed, {archive_path()});
    return false;
  }
  if (!write_archive(*archive)) return false;
  std::optional<platform::OutputFile> list =
      platform::OutputFile::create_replacement(*out_, native(list_target_));
  if (!list) {
    print_diagnostic(msg::kOpenFailed, {list_path()});
    return false;
  }
  MessageArg template_path = {native(options_.list ? *options_.list : plan_.list_name)};
  if (!report(write_list(plan_, *list), template_path, list_path())) return false;
  if (!finish_both(*archive, *list)) return false;
  // Windows renames nothing over a file that is open, and the template's
  // archive may be the very target.
  plan_.template_file.reset();
  plan_.original.reset();
  // The commit point: an interruption that came before it leaves the old
  // pair; one after it lets the run finish.
  if (platform::interrupted()) return false;
  past_commit_point_ = true;
  return install(*archive, *list);
}

}  // namespace

bool write_pack(const PackOptions& options, PackPlan& plan, std::int64_t archive_size,
                bool& past_commit_point) {
  PackWriter writer(options, plan, archive_size);
  bool written = writer.write();
  past_commit_point = writer.past_commit_point();
  return written;
}

}  // namespace bcd
