/*
 * Runs one command over every PATH. For each PATH it warns of an interrupted change and finds its
 * list files. For each list it opens the file, reads its head, opens the archive when the action
 * asks for it, and then hands the action begin_list and each wanted record. Failures of the lists
 * themselves are reported here and marked in RunStatus, and an interruption ends the walk between
 * records, lists and paths. Helpers shared by the actions read a record's numbers, hash a member
 * and check that a member's path stays inside its folder.
 */
#include "tool/list_walk.h"

#include <algorithm>
#include <array>

#include "common/messages.h"
#include "extract/archive_open.h"
#include "extract/list_open.h"
#include "extract/list_scan.h"
#include "game/change_journal.h"
#include "game/game_folder.h"
#include "path/member_path.h"
#include "path/path_climb.h"
#include "path/path_split.h"
#include "path/windows_names.h"
#include "platform/console.h"
#include "platform/folder.h"
#include "platform/interruption.h"
#include "platform/name_forms.h"
#include "platform/process.h"
#include "platform/system_error.h"
#include "tool/run_language.h"

namespace bcd::tool {
namespace {

void walk_records(ListReader& reader, ListContext& list, WalkAction& action,
                  PatternMatcher& matcher, RunStatus& status) {
  action.begin_list(list);
  ListRecord record;
  while (reader.next(record)) {
    // wants_all is checked first, so a run without patterns never builds each record's shown name.
    if (matcher.wants_all() || matcher.wants(shown_name(record))) action.record(list, record);
    // Checked after each record, so an interruption stops the list between members and skips the
    // end-of-list checks below.
    if (platform::interrupted()) return;
  }
  // No message is printed here when ended_cleanly is false, as at the head below; a clean end that
  // stopped inside a record is reported as a cut record.
  if (!ended_cleanly(reader, list.list_arg())) {
    status.fail();
  } else if (reader.ended_in_cut_record()) {
    print_diagnostic(msg::kCutRecord, {list.list_arg()});
    status.fail();
  }
}

void walk_list(const ListFile& entry, WalkAction& action, PatternMatcher& matcher,
               RunStatus& status) {
  // Counted before the open, so a list that fails to open still counts among the lists walked.
  ++status.lists;
  ListContext list;
  list.source_dir = entry.source_dir;
  list.shown_list = entry.shown;
  std::string_view source_dir = entry.source_dir;
  std::optional<platform::InputFile> list_file =
      platform::InputFile::open(source_dir, native(entry.name));
  if (!list_file) {
    std::string reason = reason_text(platform::last_system_error());
    // When the system error gives no reason text, the message without a reason is used.
    if (reason.empty()) {
      print_diagnostic(msg::kOpenFailed, {list.list_arg()});
    } else {
      print_diagnostic(msg::kToolOpenFailed, {list.list_arg(), native(reason)});
    }
    status.fail();
    return;
  }
  // list_file and archive are locals of this call, so the pointers set in list stay valid only
  // while the records are walked below.
  list.list_file = &*list_file;
  ListReader reader([&list_file](std::span<char> buffer) { return list_file->read(buffer); });
  if (!reader.read_head()) {
    // The unknown-format message is printed only when the reader ended cleanly; in either case the
    // run fails.
    if (ended_cleanly(reader, list.list_arg())) {
      print_diagnostic(msg::kUnknownFormat, {list.list_arg()});
    }
    status.fail();
    return;
  }
  list.archive_name = reader.archive_name();
  list.shown_archive = game::shown_archive_path(source_dir, list.archive_name);
  std::optional<platform::InputFile> archive;
  if (action.needs_archive()) {
    archive = open_archive(source_dir, list.archive_name);
    if (!archive) {
      // A name that climbs out of the game folder is not looked for at all.
      platform::SystemError error = climbs_above_start(list.archive_name)
                                        ? platform::SystemError{}
                                        : platform::last_system_error();
      // A code of 0 covers both a name that climbs out of the game folder and an open that failed
      // with no system error, and both get the message without a reason.
      if (error.code == 0) {
        print_diagnostic(msg::kToolArchiveOpenFailed,
                         {list.list_arg(), native(list.shown_archive)});
      } else {
        print_diagnostic(msg::kToolArchiveMissing,
                         {list.list_arg(), native(list.shown_archive), native(reason_text(error))});
      }
      status.fail();
      return;
    }
    list.archive = &*archive;
  }
  std::optional<platform::ForwardReader> archive_reader;
  // member_sha256 reads through this forward reader, which is set only when the action asked for
  // the archive and it opened.
  if (archive) list.archive_reader = &archive_reader.emplace(*archive);
  walk_records(reader, list, action, matcher, status);
}

// A change to the folder that a kill or a power cut stopped: its lists and
// archives may be a mix of old and new files until `bcdtool recover`.
void check_for_interrupted_change(const std::string& path, RunStatus& status) {
  std::string folder = game::game_folder_of(path);
  // The run is marked failed, but the walk still goes on over this path's lists.
  if (!game::journal_present(folder)) return;
  print_diagnostic(msg::kChangeInterrupted, {native(folder)});
  status.fail();
}

// A FOLDER one level above the game (the folder the game was unpacked
// into): each subfolder that holds list files is named, to be given instead.
void hint_lists_one_folder_down(const std::string& path) {
  std::optional<std::vector<platform::FolderEntry>> entries = platform::list_folder(path);
  if (!entries) return;
  // Sorted by name, so the hints come in the same order whatever order the folder listing gives.
  std::sort(entries->begin(), entries->end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const platform::FolderEntry& entry : *entries) {
    if (entry.kind != platform::EntryKind::directory) continue;
    std::string below = game::joined_path(path, entry.name);
    if (!list_files_of(below).empty()) {
      print_diagnostic(msg::kHintListsOneFolderDown, {native(below)});
    }
  }
}

void walk_path(const std::string& path, WalkAction& action, PatternMatcher& matcher,
               RunStatus& status) {
  check_for_interrupted_change(path, status);
  std::vector<ListFile> lists = list_files_of(path);
  // A path with no list files fails the run; the loop below then has nothing to walk.
  if (lists.empty()) {
    print_diagnostic(msg::kToolNoListFile, {native(path)});
    hint_lists_one_folder_down(path);
    status.fail();
  }
  for (const ListFile& list : lists) {
    walk_list(list, action, matcher, status);
    if (platform::interrupted()) return;
  }
}

}  // namespace

std::vector<platform::FileId> inputs_of(const std::vector<std::string>& paths) {
  std::vector<platform::FileId> inputs;
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    for (const ListFile& list : list_files_of(path)) {
      // A list given by name may be one the folder's scan passes over.
      std::vector<platform::FileId> ids = game::list_and_archive_ids(list.source_dir, list.name);
      inputs.insert(inputs.end(), ids.begin(), ids.end());
      folders.push_back(list.source_dir);
    }
  }
  // Every other list of each game folder read, and what it names, is the
  // game's too: a list from a download must not write over any of them.
  std::sort(folders.begin(), folders.end());
  // Duplicates sit next to each other after the sort, so each game folder is read once however
  // many of its lists or PATHs were given.
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const std::string& folder : folders) {
    std::vector<platform::FileId> ids = game::GameFolder::read(folder).inputs();
    inputs.insert(inputs.end(), ids.begin(), ids.end());
  }
  return inputs;
}

std::string shown_name(const ListRecord& record) {
  return with_separator(record.entry_name(), platform::shown_separator());
}

std::optional<RecordNumbers> readable_numbers(const ListContext& list, const ListRecord& record,
                                              RunStatus& status) {
  std::optional<std::int32_t> offset = record.offset();
  // The size is read only when the offset is valid, so a bad offset alone makes the whole record
  // unreadable.
  std::optional<std::int32_t> size = offset ? record.size() : std::nullopt;
  // Besides valid numbers, the tail of the name must be a single component, or the record is
  // reported with its name as the list writes it.
  if (size && is_single_component(path_tail_view(record.entry_name())))
    return RecordNumbers{*offset, *size};
  print_diagnostic(msg::kToolBadRecord, {list.list_arg(), shift_jis(record.entry_name())});
  status.fail();
  return std::nullopt;
}

std::optional<std::string> member_sha256(const ListContext& list, const ListRecord& record,
                                         const RecordNumbers& numbers, game::RangeHasher& hasher,
                                         RunStatus& status) {
  std::optional<platform::Digest> digest =
      hasher.hash(*list.archive_reader, numbers.offset, numbers.size);
  if (digest) return platform::hex_digest(*digest);
  print_diagnostic(msg::kToolOutsideArchive, {list.list_arg(), shift_jis(record.entry_name())});
  status.fail();
  return std::nullopt;
}

bool windows_refuses(std::span<const std::string_view> parts) {
  return std::any_of(parts.begin(), parts.end(), windows_refuses_part);
}

bool path_inside_folder(const ListContext& list, const ListRecord& record, RunStatus& status,
                        std::vector<std::string_view>& parts) {
  // parts may already hold earlier parts, such as the archive's folder; only what is appended from
  // here is checked and, on a fault, removed.
  std::size_t first = parts.size();
  MemberPathFault fault = split_member_path(record.entry_name(), parts);
  // Told here, before any folder is made, rather than by the file system
  // half-way down the path.
  bool refused_here =
      platform::refuses_windows_names() && windows_refuses(std::span(parts).subspan(first));
  // A name that splits without a fault can still be refused where the platform refuses Windows
  // names, and either refusal undoes the append.
  if (fault == MemberPathFault::none && !refused_here) return true;
  // Trimming back to first leaves the caller's earlier parts as they were.
  parts.resize(first);
  print_diagnostic(msg::kToolUnsafeName, {list.list_arg(), shift_jis(record.entry_name())});
  status.fail();
  return false;
}

void walk(const std::vector<std::string>& paths, WalkAction& action, PatternMatcher& matcher,
          RunStatus& status) {
  {
    // The guard spans only the walk, so the interruption handling below runs after it has ended.
    platform::InterruptionGuard guard;
    for (const std::string& path : paths) {
      walk_path(path, action, matcher, status);
      if (platform::interrupted()) break;
    }
  }
  // Output is flushed first, so lines already printed are not lost when the process ends as
  // interrupted.
  if (platform::interrupted()) {
    platform::console_flush();
    platform::end_as_interrupted();
  }
}

}  // namespace bcd::tool
