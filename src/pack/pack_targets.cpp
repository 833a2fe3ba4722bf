#include "pack/pack_targets.h"

#include "common/messages.h"
#include "game/change_journal.h"
#include "pack/folder_contents.h"
#include "pack/replaced_list.h"
#include "path/path_split.h"
#include "platform/folder.h"
#include "platform/name_forms.h"
#include "platform/process.h"
#include "platform/temp_name.h"

namespace bcd {
namespace {

// The names a change to DIR works under: its journal, removed once the
// change is in, and the hidden names of new and set-aside files, which a
// recovery removes or renames. A list or archive under one is lost later.
bool is_change_name(std::string_view native_name) {
  std::string key = platform::name_key(native_name);
  return key == platform::name_key(game::kJournalName) ||
         key.starts_with(platform::name_key(platform::kTempPrefix)) ||
         key.starts_with(platform::name_key(platform::kAsidePrefix));
}

// Whether the real run could make DIR as make_folder_path does: the nearest
// part of it that exists is a folder. A file there (`-o notes.txt`) makes the
// dry run fail as the real run would, not promise a pack.
bool folder_could_be_made(std::string_view path) {
  std::string rest(path);
  for (;;) {
    while (rest.size() > 1 && platform::is_native_separator(rest.back())) rest.pop_back();
    std::size_t cut = rest.size();
    while (cut > 0 && !platform::is_native_separator(rest[cut - 1])) --cut;
    if (cut == 0 && rest.empty()) return true;
    std::string parent = cut == 0 ? std::string(".") : rest.substr(0, cut);
    std::string tail = rest.substr(cut);
    if (tail.empty()) return true;  // the root
    if (std::optional<platform::OutputDirectory> dir = platform::OutputDirectory::open(parent)) {
      platform::EntryKind kind = platform::kind_of(*dir, native(tail));
      return kind == platform::EntryKind::missing || kind == platform::EntryKind::directory;
    }
    if (cut == 0) return true;  // the real run says what is wrong with "."
    rest = parent;
  }
}

}  // namespace

bool target_is_free(const platform::OutputDirectory& dir, Piece name, const MessageArg& shown,
                    bool force) {
  platform::EntryKind kind = platform::kind_of(dir, name);
  if (kind == platform::EntryKind::missing) return true;
  // A link is never replaced: the file it points at may be another game's,
  // and renaming over the link would only cut it.
  if (kind != platform::EntryKind::regular) {
    print_diagnostic(msg::kTargetNotRegular, {shown});
    return false;
  }
  if (force) return true;
  print_diagnostic(msg::kAlreadyExists, {shown});
  return false;
}

std::optional<PackTargets> check_targets(const PackOptions& options, const PackPlan& plan) {
  PackTargets targets;
  targets.out = platform::OutputDirectory::open(options.out_dir);
  // bcdtool's dry run over a DIR that its real run makes: an empty folder.
  bool made_later = !targets.out && options.tool_conventions && options.dry_run &&
                    !platform::directory_id(options.out_dir);
  if (made_later && !folder_could_be_made(options.out_dir)) {
    print_diagnostic(msg::kCannotCreateDirectory, {native(options.out_dir)});
    return std::nullopt;
  }
  if (!targets.out && !made_later) {
    print_diagnostic(msg::kNoDirectory, {native(options.out_dir)});
    return std::nullopt;
  }
  // The targets keep the spelling they have in DIR, so that packing over a
  // game directory replaces DATA.BCD rather than adding a data.bcd beside it.
  auto spelling = [&targets](Piece name) {
    if (targets.out) return platform::existing_spelling(*targets.out, name);
    return name.encoding == Encoding::native ? std::string(name.bytes)
                                             : platform::native_form(name.bytes);
  };
  auto kind = [&targets](Piece name) {
    return targets.out ? platform::kind_of(*targets.out, name) : platform::EntryKind::missing;
  };
  targets.list = spelling(native(plan.list_name));
  if (is_change_name(targets.list)) {
    print_diagnostic(msg::kUnusableName, {native(plan.list_name)});
    return std::nullopt;
  }
  if (targets.out && !target_is_free(*targets.out, native(targets.list),
                                     {native(options.out_dir), native("\\"), native(targets.list)},
                                     options.force)) {
    return std::nullopt;
  }
  if (!options.list && kind(native(targets.list)) != platform::EntryKind::missing &&
      !replaced_list_keeps_names(options, plan, targets.list)) {
    return std::nullopt;
  }
  std::string file_name = path_tail(plan.archive_name);
  std::string folder_name = path_dir(plan.archive_name);
  if (is_change_name(platform::native_form(file_name))) {
    print_diagnostic(msg::kBadArchiveName, {shift_jis(plan.archive_name)});
    return std::nullopt;
  }
  if (folder_name.empty()) {
    targets.archive_dir = platform::OutputDirectory::open(options.out_dir);
  } else {
    folder_name.pop_back();
    targets.folder = spelling(shift_jis(folder_name));
    // A folder the new list's name: made for the archive, it would stand
    // where the list goes, and the run would fail only at its last step.
    if (platform::name_key(targets.folder) == platform::name_key(targets.list) ||
        is_change_name(targets.folder)) {
      print_diagnostic(msg::kBadArchiveName, {shift_jis(plan.archive_name)});
      return std::nullopt;
    }
    platform::EntryKind folder_kind = kind(native(targets.folder));
    if (folder_kind == platform::EntryKind::missing) {
      targets.file = platform::native_form(file_name);
      return targets;
    }
    if (folder_kind == platform::EntryKind::directory) {
      targets.archive_dir =
          platform::OutputDirectory::open(folder_dir(options.out_dir, targets.folder));
    }
  }
  if (made_later) {
    targets.file = platform::native_form(file_name);
    return targets;
  }
  if (!targets.archive_dir) {
    print_diagnostic(msg::kCannotCreateDirectory,
                     {{native(options.out_dir), native("\\"), shift_jis(folder_name)}});
    return std::nullopt;
  }
  // The archive would land among the files it is made of, over the member
  // of its name, and be packed into the next one.
  std::optional<platform::FileId> folder = platform::directory_id(options.folder);
  if (folder && targets.archive_dir->id() == folder) {
    print_diagnostic(msg::kOutputIsFolder,
                     {{native(options.out_dir), native("\\"), native(targets.folder)}});
    return std::nullopt;
  }
  targets.file = platform::existing_spelling(*targets.archive_dir, shift_jis(file_name));
  // Nor the other's backup: the change would find NAME.orig taken by its
  // own new file half way, and undo it.
  if (targets.folder.empty() &&
      (platform::name_key(targets.file) == platform::name_key(targets.list) ||
       platform::name_key(targets.file) == platform::name_key(targets.list + ".orig") ||
       platform::name_key(targets.list) == platform::name_key(targets.file + ".orig"))) {
    print_diagnostic(msg::kBadArchiveName, {shift_jis(plan.archive_name)});
    return std::nullopt;
  }
  if (!target_is_free(*targets.archive_dir, native(targets.file),
                      {native(options.out_dir), native("\\"), shift_jis(plan.archive_name)},
                      options.force)) {
    return std::nullopt;
  }
  return targets;
}

}  // namespace bcd
