/*
 * Writes a planned pack into the output folder and then installs it. write_pack builds a
 * PackWriter, whose write() first makes the archive's subfolder if needed. It then writes the
 * archive from the plan's members and carried ranges into a replacement file, writes the list and
 * the other lists, and finishes them all. Next it drops the template's open files, marks the
 * commit point and installs every file in one replace_together call. Interruption is checked
 * between members and before the commit point; until install succeeds, the destructor removes a
 * folder this run made.
 */
#include "pack/pack_output.h"

#include <memory>

#include "common/messages.h"
#include "common/print.h"
#include "game/folder_change.h"
#include "pack/archive_writer.h"
#include "pack/folder_contents.h"
#include "pack/list_writer.h"
#include "pack/template_record.h"
#include "pack/text_return.h"
#include "path/path_split.h"
#include "platform/folder.h"
#include "platform/interruption.h"
#include "platform/name_forms.h"
#include "platform/temp_name.h"

namespace bcd {
namespace {

// Holds one run's targets and the files it writes. plan_ is held by reference and is changed here:
// its template and original handles are reset before install.
class PackWriter {
 public:
  PackWriter(const PackOptions& options, PackPlan& plan, PackTargets targets,
             std::int64_t archive_size)
      : options_(options), plan_(plan), targets_(std::move(targets)), archive_size_(archive_size) {}
  // install clears made_folder_ once the files are in, so only a folder made for a run that did
  // not install is removed.
  ~PackWriter() {
    if (made_folder_) platform::remove_empty_folder(*targets_.out, native(targets_.folder));
  }

  // Runs the steps in order and stops at the first failure, which has already been reported.
  bool write();
  // write_pack reads this after write() returns, also when it failed.
  bool past_commit_point() const { return past_commit_point_; }

 private:
  bool make_archive_folder();
  bool write_archive(platform::OutputFile& archive);
  bool write_member(ArchiveWriter& writer, const PackMember& member);
  bool write_text(ArchiveWriter& writer, const PackMember& member, platform::InputFile& file,
                  const MessageArg& source);
  bool write_carried(ArchiveWriter& writer);
  bool write_other_lists();
  std::string member_name(const PackMember& member);
  bool report(CopyOutcome outcome, const MessageArg& source, const MessageArg& target);
  bool finish_all(platform::OutputFile& archive, platform::OutputFile& list);
  bool install(platform::OutputFile& archive, platform::OutputFile& list);
  void report_outcome(const game::ReplaceOutcome& outcome);
  void print_created(const game::ReplaceOutcome& outcome);
  std::string folder_of(std::size_t index) const;
  void print_backup(const game::ReplaceOutcome& outcome, std::size_t index, Piece name);

  MessageArg in_dir(std::string_view native_name) const {
    return {native(options_.out_dir), native("\\"), native(native_name)};
  }
  MessageArg list_path() const { return in_dir(targets_.list); }
  // The archive name is the plan's Shift_JIS name and may include its subfolder.
  MessageArg archive_path() const {
    return {native(options_.out_dir), native("\\"), shift_jis(plan_.archive_name)};
  }
  MessageArg backup_of(Piece name) const {
    return {native(options_.out_dir), native("\\"), name, native(".orig")};
  }

  const PackOptions& options_;
  PackPlan& plan_;
  PackTargets targets_;
  std::int64_t archive_size_;
  // The other lists' new files, in the order of plan_.other_lists.
  std::vector<std::unique_ptr<platform::OutputFile>> other_files_;
  // True only while a folder this run made would be left behind by a failure.
  bool made_folder_ = false;
  bool past_commit_point_ = false;
};

// An archive_dir that the targets already carry is used as it is; otherwise the archive's folder
// is made inside DIR.
bool PackWriter::make_archive_folder() {
  if (targets_.archive_dir) return true;
  targets_.archive_dir =
      platform::OutputDirectory::make_inside(*targets_.out, native(targets_.folder));
  if (!targets_.archive_dir) {
    // path_dir keeps the trailing separator, which pop_back drops, so for `sub\a.bin` the message
    // shows DIR\sub.
    std::string folder_name = path_dir(plan_.archive_name);
    folder_name.pop_back();
    print_diagnostic(msg::kCannotCreateDirectory,
                     {{native(options_.out_dir), native("\\"), shift_jis(folder_name)}});
    return false;
  }
  made_folder_ = true;
  return true;
}

// Read and size problems name the source, and a write failure names the target; only ok lets the
// caller go on.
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
  // Reached only by a value outside the listed outcomes, which counts as a failure.
  return false;
}

// A template's name too long for any folder is not kept in the plan.
std::string PackWriter::member_name(const PackMember& member) {
  // A new file's member already carries its record name; a record's member takes its name from the
  // template.
  if (!member.record) return member.name;
  return file_name(*plan_.template_file, plan_.records[*member.record]);
}

bool PackWriter::write_member(ArchiveWriter& writer, const PackMember& member) {
  if (!options_.quiet) {
    print(msg::kMemberName, {shift_jis(member_name(member))});
    print(msg::kMemberSize, {static_cast<std::int32_t>(member.size)});
  }
  // Such a member appends no bytes here; only its lines are printed.
  if (member.source == MemberSource::earlier) return true;
  if (member.source == MemberSource::original) {
    if (member.size == 0) return true;  // the original archive may not even hold its offset
    return report(writer.append_range(*plan_.original, member.source_offset, member.size),
                  {shift_jis(plan_.archive_name)}, archive_path());
  }
  std::string shown = shown_path(member.subfolder, member.native_name);
  MessageArg source = {native(options_.folder), native("\\"), native(shown)};
  // The file is opened again in FOLDER's subfolder, under the native name the folder's walk found.
  std::optional<platform::InputFile> file = platform::InputFile::open_listed(
      folder_dir(options_.folder, member.subfolder), member.native_name);
  if (!file) {
    print_diagnostic(msg::kOpenFailed, {source});
    return false;
  }
  // A converted text is sized by its conversion, so it goes through write_text; any other file is
  // copied for member.size bytes.
  if (member.text == TextForm::converted) return write_text(writer, member, *file, source);
  return report(writer.append_file(*file, member.size), source, archive_path());
}

// An edited text goes in as the code page's form the plan sized: converted
// again here, one text at a time. A file that no longer converts to that
// size was changed meanwhile, as a file of another size would be.
bool PackWriter::write_text(ArchiveWriter& writer, const PackMember& member,
                            platform::InputFile& file, const MessageArg& source) {
  // The record's original size bounds the range of the original archive that text_to_write takes
  // together with the edited file.
  std::int64_t original_size = *plan_.records[*member.record].size;
  std::optional<std::string> bytes =
      text_to_write({*plan_.original, member.source_offset, original_size}, file);
  // For example, with a plan that sized a text at 120 bytes, a conversion that now gives 118 is
  // reported as a changed size, and nothing is appended.
  if (!bytes || static_cast<std::int64_t>(bytes->size()) != member.size) {
    return report(CopyOutcome::size_changed, source, archive_path());
  }
  return report(writer.append_bytes(*bytes), source, archive_path());
}

// What only the other lists read comes from the archive being replaced.
bool PackWriter::write_carried(ArchiveWriter& writer) {
  // With no carried ranges, the archive being replaced is not even opened.
  if (plan_.carried.empty()) return true;
  // It is still under its own name, since nothing is installed before the commit point.
  std::optional<platform::InputFile> replaced = platform::InputFile::open(
      folder_dir(options_.out_dir, targets_.folder), native(targets_.file));
  if (!replaced) {
    print_diagnostic(msg::kOpenFailed, {archive_path()});
    return false;
  }
  for (const CarriedRange& range : plan_.carried) {
    // Checked before each range, as between members.
    if (platform::interrupted()) return false;
    if (!report(writer.append_range(*replaced, range.source_offset, range.size), archive_path(),
                archive_path())) {
      return false;
    }
  }
  return true;
}

// Members are written in plan order and carried ranges after them; a failed flush counts as a
// write failure on the archive.
bool PackWriter::write_archive(platform::OutputFile& archive) {
  ArchiveWriter writer(archive);
  for (const PackMember& member : plan_.members) {
    if (platform::interrupted() || !write_member(writer, member)) return false;
  }
  if (!write_carried(writer)) return false;
  if (writer.flush()) return true;
  print_diagnostic(msg::kWriteFailed, {archive_path()});
  return false;
}

// Each other list is rewritten from its current file into a replacement, finished, and kept for
// install. The first failure stops the loop.
bool PackWriter::write_other_lists() {
  for (const OtherList& other : plan_.other_lists) {
    MessageArg path = in_dir(other.name);
    std::optional<platform::InputFile> from =
        platform::InputFile::open(options_.out_dir, native(other.name));
    if (!from) {
      print_diagnostic(msg::kOpenFailed, {path});
      return false;
    }
    std::optional<platform::OutputFile> out =
        platform::OutputFile::create_replacement(*targets_.out, native(other.name));
    if (!out) {
      print_diagnostic(msg::kOpenFailed, {path});
      return false;
    }
    if (!report(write_renumbered(*from, other.records, other.placed, *out), path, path)) {
      return false;
    }
    if (!out->finish()) {
      print_diagnostic(msg::kWriteFailed, {path});
      return false;
    }
    other_files_.push_back(std::make_unique<platform::OutputFile>(std::move(*out)));
  }
  return true;
}

// The archive is finished before the list, and only then are the other lists written.
bool PackWriter::finish_all(platform::OutputFile& archive, platform::OutputFile& list) {
  if (!archive.finish()) {
    print_diagnostic(msg::kWriteFailed, {archive_path()});
    return false;
  }
  if (!list.finish()) {
    print_diagnostic(msg::kWriteFailed, {list_path()});
    return false;
  }
  return write_other_lists();
}

void PackWriter::report_outcome(const game::ReplaceOutcome& outcome) {
  // The index follows the order install built: 0 the archive, 1 the list, and 2 on the other
  // lists. For example, failed == 3 names plan_.other_lists[1].
  MessageArg failed = outcome.failed == 0   ? archive_path()
                      : outcome.failed == 1 ? list_path()
                                            : in_dir(plan_.other_lists[outcome.failed - 2].name);
  print_diagnostic(msg::kWriteFailed, {failed});
  // Each old file left under another name is named where it now lies.
  for (const game::ReplaceOutcome::Stranded& stranded : outcome.stranded) {
    std::string dir = folder_of(stranded.index);
    print_diagnostic(msg::kOldFileKeptAs, {{native(dir), native("\\"), native(stranded.name)}});
  }
}

// The folder of the change's file `index` as shown: the archive's folder,
// or DIR; a hidden name beside the file is shown in it.
std::string PackWriter::folder_of(std::size_t index) const {
  std::string dir = options_.out_dir;
  // Only file 0, the archive, can sit in a subfolder: out_dir `out` with folder `sub` gives
  // `out\sub`.
  if (index == 0 && !targets_.folder.empty()) dir += "\\" + targets_.folder;
  return dir;
}

// NAME.orig as the user knows the name, or the hidden name it had to take.
void PackWriter::print_backup(const game::ReplaceOutcome& outcome, std::size_t index, Piece name) {
  const std::string& kept = outcome.backups[index];
  // No backup was kept for this file.
  if (kept.empty()) return;
  // A backup that had to take the aside prefix is shown under that name in its own folder.
  if (!kept.starts_with(platform::kAsidePrefix)) {
    print_notice(msg::kBackupCreated, {backup_of(name)});
    return;
  }
  std::string dir = folder_of(index);
  print_notice(msg::kBackupCreated, {{native(dir), native("\\"), native(kept)}});
}

void PackWriter::print_created(const game::ReplaceOutcome& outcome) {
  print_notice(msg::kListCreated, {list_path()});
  print_notice(msg::kArchiveCreated, {archive_path()});
  for (const OtherList& other : plan_.other_lists) {
    print_notice(msg::kOtherListRewritten, {in_dir(other.name)});
  }
  // The indices are 1 for the list, 0 for the archive and 2 on for the other lists, as in change
  // below.
  print_backup(outcome, 1, native(targets_.list));
  print_backup(outcome, 0, shift_jis(plan_.archive_name));
  for (std::size_t i = 0; i < plan_.other_lists.size(); ++i) {
    print_backup(outcome, i + 2, native(plan_.other_lists[i].name));
  }
}

// The one step that changes DIR: the archive goes in first, then the list
// and the other lists of the archive, each old file moved aside until all
// are in.
bool PackWriter::install(platform::OutputFile& archive, platform::OutputFile& list) {
  // The archive's replacement carries its folder, so that replace_together places it there.
  std::vector<std::string> archive_folder;
  if (!targets_.folder.empty()) archive_folder.push_back(targets_.folder);
  // This order fixes the indices that report_outcome and print_backup read back.
  std::vector<game::Replacement> change = {{&archive, options_.backup, archive_folder, {}},
                                           {&list, options_.backup, {}, {}}};
  for (const std::unique_ptr<platform::OutputFile>& other : other_files_) {
    change.push_back({other.get(), options_.backup, {}, {}});
  }
  game::ReplaceOutcome outcome = game::replace_together(change, *targets_.out);
  if (!outcome.placed) {
    report_outcome(outcome);
    return false;
  }
  // Once the files are placed, the folder stays: the destructor no longer removes it.
  made_folder_ = false;
  print_created(outcome);
  print_notice(msg::kPackDone);
  print_notice(msg::kPackSummary, {static_cast<std::int32_t>(plan_.members.size()),
                                   static_cast<std::int32_t>(archive_size_)});
  return true;
}

bool PackWriter::write() {
  if (!make_archive_folder()) return false;
  // No file shows under its name before install(); one not installed is
  // removed when it goes.
  std::optional<platform::OutputFile> archive =
      platform::OutputFile::create_replacement(*targets_.archive_dir, native(targets_.file));
  if (!archive) {
    print_diagnostic(msg::kOpenFailed, {archive_path()});
    return false;
  }
  // The archive is written in full before the list file is even created.
  if (!write_archive(*archive)) return false;
  std::optional<platform::OutputFile> list =
      platform::OutputFile::create_replacement(*targets_.out, native(targets_.list));
  if (!list) {
    print_diagnostic(msg::kOpenFailed, {list_path()});
    return false;
  }
  // Read errors while writing the list name the template given with --list, or the plan's list in
  // folder mode.
  MessageArg template_path = {native(options_.list ? *options_.list : plan_.list_name)};
  if (!report(write_list(plan_, *list), template_path, list_path())) return false;
  if (!finish_all(*archive, *list)) return false;
  // Windows renames nothing over a file that is open, and the template's
  // archive may be the very target.
  plan_.template_file.reset();
  plan_.original.reset();
  // The commit point: an interruption that came before it leaves the old
  // files; one after it lets the run finish.
  if (platform::interrupted()) return false;
  // Set before install, so that an interruption during install lets the run finish.
  past_commit_point_ = true;
  return install(*archive, *list);
}

}  // namespace

bool write_pack(const PackOptions& options, PackPlan& plan, PackTargets targets,
                std::int64_t archive_size, bool& past_commit_point) {
  PackWriter writer(options, plan, std::move(targets), archive_size);
  bool written = writer.write();
  // Copied out even on failure, so that the caller knows whether the run may end as interrupted.
  past_commit_point = writer.past_commit_point();
  return written;
}

}  // namespace bcd
