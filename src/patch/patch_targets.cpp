/*
 * Finds, under a game folder, the list files and archives a patch names, and checks what they hold
 * against the manifest. Lookups follow each folder with the spelling the file system already uses.
 * list_target and archive_target both build a TargetFile through target_in. holds_result compares
 * a whole file piece by piece, holds_members checks recorded members by digest, and
 * report_differences prints each recorded member that differs and returns how many it named.
 * undo_name derives a backup name from the patch id.
 */
#include "patch/patch_targets.h"

#include <map>

#include "common/messages.h"
#include "common/print.h"
#include "game/change_journal.h"
#include "game/member_hash.h"
#include "path/member_path.h"
#include "platform/folder.h"
#include "platform/name_forms.h"
#include "platform/process.h"

namespace bcd::patch {
namespace {

// With `may_make`, folders the game lacks are left for the apply to make.
std::optional<TargetFile> target_in(const std::string& game,
                                    const std::vector<std::string>& folders, Piece name,
                                    const std::string& shown, bool may_make) {
  TargetFile target;
  target.shown = shown;
  // dir is the directory reached so far. It becomes empty once a folder cannot be opened,
  // including when the game folder itself fails.
  std::optional<platform::OutputDirectory> dir = platform::OutputDirectory::open(game);
  target.folder_path = game;
  for (const std::string& folder : folders) {
    // The walk stops at the first folder that cannot be opened, unless that folder was marked
    // missing. After a missing folder, the remaining folders are still recorded so the apply can
    // make them.
    if (!dir && !target.missing_from) break;
    // With a directory, the name takes the spelling the directory already has (letter case). Under
    // a missing folder there is nothing to look in, so the native form of the patch's name is
    // used.
    std::string spelled =
        dir ? platform::existing_spelling(*dir, shift_jis(folder)) : platform::native_form(folder);
    target.folder.push_back(spelled);
    target.folder_path = game::joined_path(target.folder_path, spelled);
    // Once dir is empty, only the folder names and folder_path keep growing.
    if (!dir) continue;
    std::optional<platform::OutputDirectory> inside =
        platform::OutputDirectory::open_inside(*dir, spelled);
    // Nothing at all stands there: a file or a link in the way is no folder
    // to make.
    if (!inside && may_make &&
        platform::kind_of(*dir, native(spelled)) == platform::EntryKind::missing) {
      // Index of the first missing folder: for folders {"a","b"} with "a" present and "b" absent,
      // this is 1. Later folders cannot overwrite it, since dir is already empty.
      target.missing_from = target.folder.size() - 1;
    }
    // When the folder could not be opened, dir becomes empty here.
    dir = std::move(inside);
  }
  // A file under a missing folder keeps the patch's own spelling in native form, and dir stays
  // null for the apply to fill.
  if (target.missing_from) {
    target.name = platform::native_form(std::string(name.bytes));
    return target;
  }
  // Reached when a folder failed without being marked missing: a file or link stood in the way,
  // may_make was off, or the game folder itself did not open.
  if (!dir) {
    print_diagnostic(msg::kNoDirectory, {native(target.folder_path)});
    return std::nullopt;
  }
  target.name = platform::existing_spelling(*dir, name);
  target.dir = std::make_unique<platform::OutputDirectory>(std::move(*dir));
  return target;
}

}  // namespace

std::optional<platform::InputFile> TargetFile::open() const {
  return open_named(name);
}

std::optional<platform::InputFile> TargetFile::open_named(const std::string& other_name) const {
  return platform::InputFile::open(folder_path, native(other_name));
}

std::string TargetFile::shown_named(const std::string& other_name) const {
  return game::joined_path(folder_path, other_name);
}

std::optional<TargetFile> list_target(const std::string& game, const ListChange& list) {
  // A list file lies directly in the game folder, so there are no folders and may_make is never
  // set.
  return target_in(game, {}, native(list.name), game::joined_path(game, list.name), false);
}

std::optional<TargetFile> archive_target(const std::string& game, const ArchiveChange& archive) {
  MemberPath path = member_path(archive.name);
  std::string shown = game::shown_archive_path(game, archive.name);
  // A faulty member path, or one with no parts, ends here with a diagnostic that names the shown
  // path.
  if (path.fault != MemberPathFault::none || path.parts.empty()) {
    print_diagnostic(msg::kBadArchiveName, {native(shown)});
    return std::nullopt;
  }
  // The last part is the file; the parts before it are the folders below the game folder.
  std::string file = path.parts.back();
  path.parts.pop_back();
  // Only an archive the patch adds may lie in folders the game still lacks.
  return target_in(game, path.parts, shift_jis(file), shown, archive.added);
}

std::string undo_name(const std::string& name, const platform::Digest& id) {
  // The first 12 hex digits of the patch id keep backups of different patches apart.
  return game::patch_backup_name(name, platform::hex_digest(id).substr(0, 12));
}

bool holds_result(platform::InputFile& archive, const ArchiveChange& change) {
  // A size mismatch decides the answer without reading the file.
  if (platform::file_size(archive) != change.new_size) return false;
  game::RangeHasher hasher;
  platform::ForwardReader reader(archive);
  std::int64_t at = 0;
  for (const ArchivePiece& piece : change.pieces) {
    // The pieces lie back to back from offset 0. For pieces of 100 and 50 bytes, the second is
    // hashed over bytes 100 to 150.
    if (hasher.hash(reader, at, piece.size) != piece.sha256) return false;
    at += piece.size;
  }
  return true;
}

bool holds_members(platform::InputFile& archive, const std::vector<MemberState>& members) {
  std::vector<game::MemberEntry> entries;
  for (const MemberState& member : members)
    entries.push_back({member.name, member.offset, member.size});
  // digests is indexed in step with members, so member_digests must return one entry per entry, in
  // the same order.
  std::vector<std::optional<platform::Digest>> digests = game::member_digests(archive, entries);
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (digests[i] != members[i].sha256) return false;
  }
  return true;
}

std::size_t report_differences(const ListChange& list, const TargetFile& target,
                               const std::optional<game::ListContents>& game_list) {
  MessageArg list_arg = native(target.shown);
  // A missing list file gives a single diagnostic and counts as one difference.
  if (!game_list) {
    print_diagnostic(msg::kPatchWrongMissing, {list_arg, native(list.name)});
    return 1;
  }
  std::optional<platform::InputFile> archive = game::open_list_archive(*game_list);
  // emplace keeps the first entry when a name occurs twice in the game's list.
  std::map<std::string, const game::MemberEntry*> present;
  for (const game::MemberEntry& member : game_list->members) present.emplace(member.name, &member);
  std::size_t named = 0;
  game::RangeHasher hasher;
  for (const MemberState& member : list.members) {
    auto found = present.find(member.name);
    std::string_view message;
    if (found == present.end()) {
      message = msg::kPatchWrongMissing;
    } else if (found->second->size != member.size) {
      message = msg::kPatchWrongSize;
    } else {
      std::optional<platform::Digest> digest;
      // Without an open archive there is no digest, and the member is reported as missing.
      if (archive) digest = hasher.hash(*archive, found->second->offset, found->second->size);
      if (!digest) {
        message = msg::kPatchWrongMissing;
      } else if (*digest != member.sha256) {
        message = msg::kPatchWrongBytes;
      } else {
        // A member whose size and bytes match names nothing.
        continue;
      }
    }
    std::string shown = with_separator(member.name, platform::shown_separator());
    print_diagnostic(message, {list_arg, shift_jis(shown)});
    ++named;
  }
  // The list's own digest is checked only when no member was named, so a matching member set with
  // different list text still counts as 1.
  if (named == 0 && game_list->digest != list.old_sha256) {
    // Every member as recorded, but the list's own text is another.
    print_diagnostic(msg::kPatchWrongBytes, {list_arg, native(list.name)});
    ++named;
  }
  return named;
}

}  // namespace bcd::patch
