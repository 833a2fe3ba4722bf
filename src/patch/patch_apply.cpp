#include "patch/patch_apply.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "common/messages.h"
#include "common/print.h"
#include "game/change_steps.h"
#include "game/folder_change.h"
#include "game/game_contents.h"
#include "game/game_folder.h"
#include "game/list_files.h"
#include "game/member_hash.h"
#include "game/recovery.h"
#include "patch/kept_record.h"
#include "patch/patch_file.h"
#include "patch/patch_show.h"
#include "patch/patch_targets.h"
#include "path/member_path.h"
#include "platform/disk_space.h"
#include "platform/file_moves.h"
#include "platform/folder.h"
#include "platform/process.h"

namespace bcd::patch {
namespace {

enum class Holds { missing, original, result, other };

struct ListState {
  TargetFile target;
  std::optional<game::ListContents> contents;
  Holds holds = Holds::missing;
};

struct ArchiveState {
  TargetFile target;
  std::optional<platform::InputFile> file;
  std::optional<bool> result;  // whether it holds the change's result, once asked
  // Read once to check the game: the members the lists over it record, and
  // the bytes between them for the kept record.
  std::optional<game::ArchiveDigests> read;
  // The ranges found holding the bytes the lists record: a piece the new
  // archive keeps of one is known without hashing it again.
  std::map<std::pair<std::int64_t, std::int64_t>, platform::Digest> checked;
};

// Hashed only when asked: an apply to a game whose lists are not the
// patch's result never needs to know.
bool holds_change(ArchiveState& state, const ArchiveChange& change) {
  if (!state.result) state.result = state.file && holds_result(*state.file, change);
  return *state.result;
}

// Every target of the patch found in the game, and what it holds.
struct GameState {
  std::vector<ListState> lists;
  std::vector<ArchiveState> archives;
};

std::optional<GameState> read_state(const Manifest& manifest, const std::string& game) {
  GameState state;
  bool found = true;
  for (const ListChange& list : manifest.lists) {
    std::optional<TargetFile> target = list_target(game, list);
    if (!target) {
      found = false;
      continue;
    }
    ListState list_state{std::move(*target), std::nullopt, Holds::missing};
    // A list the patch adds was not there when the patch was made.
    if (list.added) list_state.holds = Holds::original;
    if (list_state.target.open()) {
      list_state.holds = Holds::missing;
      game::ListFile file{list_state.target.folder_path, list_state.target.name,
                          list_state.target.shown};
      list_state.contents = game::read_list_contents(file);
      if (!list_state.contents) {
        list_state.holds = Holds::other;
      } else if (list_state.contents->digest == list.new_sha256) {
        list_state.holds = Holds::result;
      } else if (list_state.contents->digest == list.old_sha256) {
        list_state.holds = Holds::original;
      } else {
        list_state.holds = Holds::other;
      }
    }
    state.lists.push_back(std::move(list_state));
  }
  for (const ArchiveChange& archive : manifest.archives) {
    std::optional<TargetFile> target = archive_target(game, archive);
    if (!target) {
      found = false;
      continue;
    }
    ArchiveState archive_state{std::move(*target), std::nullopt, std::nullopt, std::nullopt, {}};
    archive_state.file = archive_state.target.open();
    state.archives.push_back(std::move(archive_state));
  }
  if (!found) return std::nullopt;
  return state;
}

bool holds_all_results(const Manifest& manifest, GameState& state) {
  for (const ListState& list : state.lists) {
    if (list.holds != Holds::result) return false;
  }
  for (std::size_t i = 0; i < state.archives.size(); ++i) {
    if (!holds_change(state.archives[i], manifest.archives[i])) return false;
  }
  return true;
}

// The members every list over archive `index` records, in manifest order.
std::vector<const MemberState*> recorded_members(const Manifest& manifest, std::size_t index) {
  std::vector<const MemberState*> members;
  for (const ListChange& list : manifest.lists) {
    if (list.archive != index) continue;
    for (const MemberState& member : list.members) members.push_back(&member);
  }
  return members;
}

// The recorded members of archive `index` read from `file` in one pass,
// and the bytes between them.
game::ArchiveDigests read_recorded(const Manifest& manifest, std::size_t index,
                                   platform::InputFile& file) {
  std::vector<game::MemberEntry> entries;
  for (const MemberState* member : recorded_members(manifest, index)) {
    entries.push_back({member->name, member->offset, member->size});
  }
  return game::archive_digests(file, entries);
}

// Each archive the patch rebuilds, read once: the members every list over
// it records, and the bytes between them.
void read_archives(const Manifest& manifest, GameState& state) {
  for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
    ArchiveState& archive = state.archives[i];
    if (manifest.archives[i].added || !archive.file) continue;
    archive.read = read_recorded(manifest, i, *archive.file);
  }
}

// Whether two files hold the same bytes, by their size and SHA-256.
bool same_bytes(platform::InputFile& one, platform::InputFile& other) {
  std::optional<game::RangeHasher::Whole> a = game::RangeHasher().hash_rest(one);
  std::optional<game::RangeHasher::Whole> b = game::RangeHasher().hash_rest(other);
  return a && b && a->size == b->size && a->digest == b->digest;
}

// Whether `file` holds every byte `was` records of archive `index`: its
// size, and the whole file's SHA-256 or the recorded members' and that of
// the bytes between them.
bool holds_kept(const Manifest& manifest, std::optional<std::size_t> index,
                platform::InputFile& file, const KeptFile& was) {
  if (!was.gaps) {
    std::optional<game::RangeHasher::Whole> whole = game::RangeHasher().hash_rest(file);
    return whole && whole->size == was.size && platform::hex_digest(whole->digest) == was.sha256;
  }
  if (!index) return false;  // only an archive has members
  game::ArchiveDigests read = read_recorded(manifest, *index, file);
  if (!read.gaps || read.size != was.size || platform::hex_digest(*read.gaps) != was.sha256) {
    return false;
  }
  std::vector<const MemberState*> members = recorded_members(manifest, *index);
  for (std::size_t k = 0; k < members.size(); ++k) {
    if (read.members[k] != members[k]->sha256) return false;
  }
  return true;
}

// Whether each member of `list` holds its recorded bytes in the archive read
// already, noting the ranges that do.
bool holds_members_read(const ListChange& list, ArchiveState& archive, std::size_t& entry) {
  bool all = true;
  for (const MemberState& member : list.members) {
    const std::optional<platform::Digest>& digest = archive.read->members[entry++];
    if (digest != member.sha256) {
      all = false;
      continue;
    }
    archive.checked.emplace(std::pair(member.offset, member.size), member.sha256);
  }
  return all;
}

// The game the patch was made against: every list as it was, and every
// member the lists record with its bytes.
bool is_original(const Manifest& manifest, GameState& state) {
  read_archives(manifest, state);
  std::vector<std::size_t> entries(manifest.archives.size(), 0);
  std::size_t named = 0;
  for (std::size_t i = 0; i < manifest.lists.size(); ++i) {
    const ListState& list = state.lists[i];
    const ListChange& change = manifest.lists[i];
    if (change.added) {
      if (list.holds == Holds::original) continue;
      // The game has a list of the name the patch would add.
      print_diagnostic(msg::kPatchWrongBytes,
                       {native(list.target.shown), native(list.target.name)});
      ++named;
      continue;
    }
    bool holds = false;
    // A list the patch leaves as it is holds its result too.
    if (list.contents && list.contents->digest == change.old_sha256 &&
        list.contents->archive_name == change.archive_name) {
      if (change.archive && state.archives[*change.archive].read) {
        holds =
            holds_members_read(change, state.archives[*change.archive], entries[*change.archive]);
      } else {
        std::optional<platform::InputFile> archive = game::open_list_archive(*list.contents);
        holds = archive && holds_members(*archive, change.members);
      }
    } else if (change.archive) {
      entries[*change.archive] += change.members.size();
    }
    if (!holds) {
      std::size_t differences = report_differences(change, list.target, list.contents);
      // Members the manifest places where the list has none (past the
      // archive's end, say): the list is named as a whole.
      if (differences == 0) {
        print_diagnostic(msg::kPatchWrongBytes,
                         {native(list.target.shown), native(list.target.name)});
        differences = 1;
      }
      named += differences;
    }
  }
  for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
    const ArchiveState& archive = state.archives[i];
    if (!manifest.archives[i].added || !archive.file) continue;
    print_diagnostic(msg::kPatchWrongBytes,
                     {native(archive.target.shown), native(archive.target.name)});
    ++named;
  }
  return named == 0;
}

// A list of the game that the patch does not know, over an archive the
// patch rebuilds, would read other bytes after it: that game is not the one
// the patch was made for. Each such list is named.
std::size_t name_unknown_lists(const Manifest& manifest, const GameState& state,
                               const std::string& game) {
  std::vector<platform::FileId> known;
  for (const ListState& list : state.lists) {
    std::optional<platform::InputFile> file = list.target.open();
    if (std::optional<platform::FileId> id = file ? file->id() : std::nullopt) known.push_back(*id);
  }
  std::vector<platform::FileId> rebuilt;
  for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
    const std::optional<platform::InputFile>& file = state.archives[i].file;
    if (manifest.archives[i].added || !file) continue;
    if (std::optional<platform::FileId> id = file->id()) rebuilt.push_back(*id);
  }
  std::size_t named = 0;
  const game::GameFolder folder = game::GameFolder::read(game);
  for (const game::GameList& list : folder.lists()) {
    if (!list.archive_id || std::ranges::find(rebuilt, *list.archive_id) == rebuilt.end()) continue;
    if (list.id && std::ranges::find(known, *list.id) != known.end()) continue;
    print_diagnostic(msg::kPatchWrongBytes,
                     {native(game::joined_path(game, list.name)), native(list.name)});
    ++named;
  }
  return named;
}

// Every list as the patch found it; a list it adds may be there still, when
// an undo stopped before removing it.
bool holds_original_lists(const Manifest& manifest, const GameState& state) {
  for (std::size_t i = 0; i < state.lists.size(); ++i) {
    Holds holds = state.lists[i].holds;
    if (holds == Holds::original) continue;
    if (manifest.lists[i].added && holds == Holds::result) continue;
    return false;
  }
  return true;
}

std::vector<const TargetFile*> targets_of(const GameState& state) {
  std::vector<const TargetFile*> targets;
  for (const ListState& list : state.lists) targets.push_back(&list.target);
  for (const ArchiveState& archive : state.archives) targets.push_back(&archive.target);
  return targets;
}

bool room_for(const Manifest& manifest, const std::string& game) {
  std::uint64_t needed = 0;
  for (const ListChange& list : manifest.lists) needed += static_cast<std::uint64_t>(list.new_size);
  for (const ArchiveChange& archive : manifest.archives) {
    needed += static_cast<std::uint64_t>(archive.new_size);
  }
  std::optional<std::uint64_t> free = platform::free_space(game);
  if (!free || *free >= needed) return true;
  print_diagnostic(msg::kPatchNoSpace,
                   {native(game), native(std::to_string(needed)), native(std::to_string(*free))});
  return false;
}

// The new files, written beside their targets and flushed, not yet in place.
class NewFiles {
 public:
  NewFiles(const OpenedPatch& patch, const std::string& shown_patch)
      : patch_(patch), shown_patch_(shown_patch) {}

  bool add_archive(const ArchiveChange& change, ArchiveState& state);
  bool add_list(const ListChange& change, ListState& state);
  bool add_copy(const TargetFile& target, platform::InputFile& from, std::int64_t size);
  // The file goes with the change (undo of a file the patch added).
  void add_removal(const TargetFile& target);
  std::vector<game::Replacement>& replacements() { return replacements_; }
  // The `index`th new file, written and closed, opened to be read back.
  std::optional<platform::InputFile> written(std::size_t index, const TargetFile& target) const {
    return platform::InputFile::open(target.folder_path, native(files_[index]->temp_name()));
  }
  void discard() {
    for (auto& file : files_) file->discard();
  }

 private:
  platform::OutputFile* create(const TargetFile& target);
  bool from_blob(std::size_t blob, platform::OutputFile& out, const TargetFile& target);
  bool finish(platform::OutputFile& out, const TargetFile& target);

  const OpenedPatch& patch_;
  const std::string& shown_patch_;
  BlobReader blobs_;

 public:
  const std::string& temp_name(std::size_t index) const { return files_[index]->temp_name(); }

 private:
  std::vector<std::unique_ptr<platform::OutputFile>> files_;
  std::vector<game::Replacement> replacements_;
  std::vector<const TargetFile*> targets_;  // per replacement; the removals come last

 public:
  const TargetFile& target(std::size_t index) const { return *targets_[index]; }
};

platform::OutputFile* NewFiles::create(const TargetFile& target) {
  std::optional<platform::OutputFile> file =
      platform::OutputFile::create_replacement(*target.dir, native(target.name));
  if (!file) {
    print_diagnostic(msg::kWriteFailed, {native(target.shown)});
    return nullptr;
  }
  files_.push_back(std::make_unique<platform::OutputFile>(std::move(*file)));
  targets_.push_back(&target);
  game::Replacement replacement;
  replacement.file = files_.back().get();
  replacement.folder = target.folder;
  replacement.keep_backup = true;
  replacement.backup_name = undo_name(target.name, patch_.id);
  replacements_.push_back(std::move(replacement));
  return files_.back().get();
}

bool NewFiles::from_blob(std::size_t blob, platform::OutputFile& out, const TargetFile& target) {
  bool write_failed = false;
  BlobRead read = blobs_.read(const_cast<platform::InputFile&>(*patch_.file),
                              patch_.manifest.blobs[blob], [&](std::span<const char> bytes) {
                                write_failed = !out.write(bytes);
                                return !write_failed;
                              });
  if (read == BlobRead::ok) return true;
  if (write_failed) {
    print_diagnostic(msg::kWriteFailed, {native(target.shown)});
  } else {
    print_diagnostic(msg::kPatchDataDamaged, {native(shown_patch_), native(target.shown)});
  }
  return false;
}

bool NewFiles::finish(platform::OutputFile& out, const TargetFile& target) {
  if (out.finish()) return true;
  print_diagnostic(msg::kWriteFailed, {native(target.shown)});
  return false;
}

// `size` bytes of the original archive at `offset` to the end of `out`.
bool copy_original(std::optional<platform::InputFile>& from, std::int64_t offset, std::int64_t size,
                   platform::OutputFile& out, const TargetFile& target) {
  if (size == 0) return true;
  platform::CopyResult copied{};
  if (from) copied = platform::copy_range(*from, offset, size, out);
  if (!copied.failed && copied.copied == size) return true;
  print_diagnostic(msg::kWriteFailed, {native(target.shown)});
  return false;
}

bool NewFiles::add_archive(const ArchiveChange& change, ArchiveState& state) {
  platform::OutputFile* out = create(state.target);
  if (!out) return false;
  // Runs of the original that follow each other there are copied at once:
  // most of an archive is members kept in their order.
  std::int64_t run_start = 0;
  std::int64_t run_size = 0;
  for (const ArchivePiece& piece : change.pieces) {
    if (!piece.from_patch && run_size > 0 && piece.source == run_start + run_size) {
      run_size += piece.size;
      continue;
    }
    if (!copy_original(state.file, run_start, run_size, *out, state.target)) return false;
    run_size = 0;
    if (piece.from_patch) {
      if (!from_blob(static_cast<std::size_t>(piece.source), *out, state.target)) return false;
      continue;
    }
    run_start = piece.source;
    run_size = piece.size;
  }
  return copy_original(state.file, run_start, run_size, *out, state.target) &&
         finish(*out, state.target);
}

bool NewFiles::add_list(const ListChange& change, ListState& state) {
  platform::OutputFile* out = create(state.target);
  return out && from_blob(change.blob, *out, state.target) && finish(*out, state.target);
}

bool NewFiles::add_copy(const TargetFile& target, platform::InputFile& from, std::int64_t size) {
  platform::OutputFile* out = create(target);
  if (!out) return false;
  replacements_.back().keep_backup = false;
  platform::CopyResult copied = platform::copy_range(from, 0, size, *out);
  if (copied.failed || copied.copied != size) {
    print_diagnostic(msg::kWriteFailed, {native(target.shown)});
    return false;
  }
  return finish(*out, target);
}

void NewFiles::add_removal(const TargetFile& target) {
  targets_.push_back(&target);
  game::Replacement replacement;
  replacement.folder = target.folder;
  replacement.dir = target.dir.get();
  replacement.removes = target.name;
  replacements_.push_back(std::move(replacement));
}

// Names the members of the new lists over archive `index` that lie in
// [begin, end) of it; the archive itself when none does (bytes between
// members).
void name_built_wrong(const Manifest& manifest, const GameState& state, const NewFiles& files,
                      std::size_t index, std::int64_t begin, std::int64_t end) {
  std::size_t named = 0;
  for (std::size_t j = 0; j < manifest.lists.size(); ++j) {
    if (manifest.lists[j].archive != index) continue;
    const TargetFile& target = state.lists[j].target;
    std::optional<game::ListContents> contents = game::read_list_contents(
        {target.folder_path, files.temp_name(manifest.archives.size() + j), target.shown});
    if (!contents) continue;
    for (const game::MemberEntry& member : contents->members) {
      if (member.offset >= end || member.offset + member.size <= begin) continue;
      if (member.size == 0 && member.offset != begin) continue;
      std::string shown = with_separator(member.name, platform::shown_separator());
      print_diagnostic(msg::kPatchBuiltWrong, {native(target.shown), shift_jis(shown)});
      ++named;
    }
  }
  if (named > 0) return;
  const TargetFile& archive = state.archives[index].target;
  print_diagnostic(msg::kPatchBuiltWrong, {native(archive.shown), native(archive.name)});
}

// Whether the bytes written for `piece` are known to hash as it says
// without reading them back: a blob, checked whole as it was inflated, or a
// range of the original found holding those bytes when the game was checked.
bool vouched_for(const Manifest& manifest, const ArchiveState& archive, const ArchivePiece& piece) {
  if (piece.from_patch) {
    const Blob& blob = manifest.blobs[static_cast<std::size_t>(piece.source)];
    return blob.size == piece.size && blob.sha256 == piece.sha256;
  }
  auto found = archive.checked.find(std::pair(piece.source, piece.size));
  return found != archive.checked.end() && found->second == piece.sha256;
}

// Whether every file built holds what the patch says it does: each piece
// of each archive and each list whole. A patch whose hashes lie (made by
// another tool, or edited) is caught here, before anything is replaced;
// only the pieces the checks so far do not vouch for are read back.
bool built_as_recorded(const Manifest& manifest, const GameState& state, const NewFiles& files) {
  bool right = true;
  game::RangeHasher hasher;
  for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
    const ArchiveChange& change = manifest.archives[i];
    std::optional<platform::InputFile> built = files.written(i, state.archives[i].target);
    if (!built || platform::file_size(*built) != change.new_size) {
      name_built_wrong(manifest, state, files, i, 0, change.new_size);
      right = false;
      continue;
    }
    std::int64_t at = 0;
    platform::ForwardReader reader(*built);
    for (const ArchivePiece& piece : change.pieces) {
      if (vouched_for(manifest, state.archives[i], piece)) {
        at += piece.size;
        continue;
      }
      if (hasher.hash(reader, at, piece.size) != piece.sha256) {
        name_built_wrong(manifest, state, files, i, at, at + piece.size);
        right = false;
      }
      at += piece.size;
    }
  }
  for (std::size_t j = 0; j < manifest.lists.size(); ++j) {
    const ListChange& list = manifest.lists[j];
    const TargetFile& target = state.lists[j].target;
    std::optional<platform::InputFile> built = files.written(manifest.archives.size() + j, target);
    std::optional<game::RangeHasher::Whole> whole;
    if (built) whole = hasher.hash_rest(*built);
    if (whole && whole->size == list.new_size && whole->digest == list.new_sha256) continue;
    print_diagnostic(msg::kPatchBuiltWrong, {native(target.shown), native(list.name)});
    right = false;
  }
  return right;
}

// What the apply keeps, in the order it replaces the files: the archives,
// then the lists.
std::optional<std::vector<KeptFile>> kept_files(const Manifest& manifest, GameState& state) {
  std::vector<KeptFile> kept;
  game::RangeHasher hasher;
  // What a patch adds, the apply finds nowhere and keeps nothing of.
  const KeptFile nothing{0, platform::hex_digest(platform::sha256_of(""))};
  for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
    ArchiveState& archive = state.archives[i];
    if (manifest.archives[i].added) {
      kept.push_back(nothing);
      continue;
    }
    std::optional<std::int64_t> size;
    std::optional<platform::Digest> digest;
    if (archive.read) {
      size = archive.read->size;
      digest = archive.read->gaps;
    } else {
      size = platform::file_size(*archive.file);
      if (size) digest = hasher.hash(*archive.file, 0, *size);
    }
    if (!digest) {
      print_diagnostic(msg::kReadFailed, {native(archive.target.shown)});
      return std::nullopt;
    }
    kept.push_back({*size, platform::hex_digest(*digest), archive.read.has_value()});
  }
  for (const ListState& list : state.lists) {
    if (!list.contents) {
      kept.push_back(nothing);
      continue;
    }
    kept.push_back({list.contents->size, platform::hex_digest(list.contents->digest)});
  }
  return kept;
}

bool put_in_place(NewFiles& files, const std::string& game, game::NewFolders* new_folders = nullptr,
                  const std::vector<MadeFolder>& emptied = {}) {
  std::optional<platform::OutputDirectory> dir = platform::OutputDirectory::open(game);
  if (!dir) {
    files.discard();
    print_diagnostic(msg::kNoDirectory, {native(game)});
    return false;
  }
  game::ReplaceOutcome outcome =
      game::replace_together(files.replacements(), *dir, new_folders, emptied);
  if (outcome.placed) return true;
  print_diagnostic(msg::kWriteFailed, {native(files.target(outcome.failed).shown)});
  for (const game::ReplaceOutcome::Stranded& stranded : outcome.stranded) {
    print_diagnostic(msg::kChangeInterrupted, {native(game)});
    (void)stranded;
  }
  return false;
}

// The folders the targets lack, each once, parents first, as shown.
std::vector<std::string> folders_to_make(const std::vector<const TargetFile*>& targets) {
  std::vector<std::string> shown;
  for (const TargetFile* target : targets) {
    if (!target->missing_from) continue;
    std::string path = target->folder_path;
    std::vector<std::string> mine;
    for (std::size_t i = target->folder.size(); i-- > *target->missing_from;) {
      mine.insert(mine.begin(), path);
      path = path.substr(0, path.size() - target->folder[i].size() - 1);
    }
    for (const std::string& folder : mine) {
      if (std::find(shown.begin(), shown.end(), folder) == shown.end()) shown.push_back(folder);
    }
  }
  return shown;
}

// The folders the targets lack made, and each target's folder opened.
bool make_folders(game::NewFolders& folders, const std::vector<const TargetFile*>& targets) {
  for (const TargetFile* target : targets) {
    if (!target->missing_from) continue;
    std::optional<platform::OutputDirectory> dir = folders.make(target->folder);
    if (!dir) {
      print_diagnostic(msg::kCannotCreateDirectory, {native(target->folder_path)});
      return false;
    }
    const_cast<TargetFile*>(target)->dir =
        std::make_unique<platform::OutputDirectory>(std::move(*dir));
  }
  return true;
}

// Whether what an apply kept of archive `archive` is a copy of it as it is
// now, or nothing: an undo that finds the original lists back clears it.
// Otherwise (a list put back by hand, its archive left patched) the kept
// copy may be the only one of the original archive, and stays.
bool kept_archive_is_spare(const ArchiveState& archive, const ArchiveChange& change,
                           const platform::Digest& id) {
  if (change.added) return true;
  std::optional<platform::InputFile> backup =
      archive.target.open_named(undo_name(archive.target.name, id));
  if (!backup) return true;
  std::optional<platform::InputFile> now = archive.target.open();
  return now && same_bytes(*now, *backup);
}

// The folders the apply made go again once they are empty; the record
// names them, and goes only after them.
void remove_kept_record(const std::string& game, const platform::Digest& id) {
  std::optional<platform::OutputDirectory> dir = platform::OutputDirectory::open(game);
  if (!dir) return;
  game::remove_folders(made_folders_of(game, kept_record_name(id)), *dir);
  platform::remove_file(*dir, kept_record_name(id));
}

std::optional<OpenedPatch> opened_for_use(const std::string& patch, const std::string& game) {
  OpenedPatch opened = open_patch(patch);
  if (!patch_usable(opened, patch)) return std::nullopt;
  // A change that a kill stopped is settled before this one looks at the game.
  if (!game::settled(game::settle_interrupted_change(game))) return std::nullopt;
  return opened;
}

}  // namespace

bool patch_usable(const OpenedPatch& opened, const std::string& patch) {
  MessageArg shown = native(patch);
  switch (opened.fault) {
    case PatchFault::none:
      return true;
    case PatchFault::unreadable:
      print_diagnostic(msg::kOpenFailed, {shown});
      return false;
    case PatchFault::not_a_patch:
      print_diagnostic(msg::kPatchNotAPatch, {shown});
      return false;
    case PatchFault::unknown_version:
      print_diagnostic(msg::kPatchUnknownVersion, {shown, native(std::to_string(opened.version))});
      return false;
    case PatchFault::truncated:
      print_diagnostic(msg::kPatchTruncated, {shown});
      return false;
    case PatchFault::manifest_damaged:
      print_diagnostic(msg::kPatchManifestDamaged, {shown});
      return false;
  }
  return false;
}

int apply_patch(const std::string& patch, const std::string& game, bool dry_run) {
  std::optional<OpenedPatch> opened = opened_for_use(patch, game);
  if (!opened) return 2;
  const Manifest& manifest = opened->manifest;
  std::optional<GameState> state = read_state(manifest, game);
  if (!state) return 2;
  if (holds_all_results(manifest, *state)) {
    print(msg::kPatchAlreadyApplied, {native(game)});
    return 0;
  }
  bool original = is_original(manifest, *state);
  if (name_unknown_lists(manifest, *state, game) > 0 || !original) return 2;
  bool free = true;
  std::vector<const TargetFile*> targets;
  for (const ArchiveState& archive : state->archives) targets.push_back(&archive.target);
  for (const ListState& list : state->lists) targets.push_back(&list.target);
  // Whether undo would clear every name taken: each a file it can read.
  bool undo_clears = true;
  for (const TargetFile* target : targets) {
    std::string backup = undo_name(target->name, opened->id);
    bool readable = target->open_named(backup).has_value();
    if (!readable && (!target->dir || !platform::name_taken(*target->dir, backup))) continue;
    print_diagnostic(msg::kPatchBackupTaken, {native(target->shown_named(backup))});
    free = false;
    undo_clears = undo_clears && readable;
  }
  for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
    undo_clears =
        undo_clears && kept_archive_is_spare(state->archives[i], manifest.archives[i], opened->id);
  }
  // The game is the original edition, so these are what an earlier apply
  // kept (an undo cut short after its change, or the originals put back by
  // hand or by a launcher): undo checks them and clears them, unless an
  // archive is not what was kept of it, or a name is not a file.
  if (!free && undo_clears) print_diagnostic(msg::kPatchKeptByEarlierApply, {native(game)});
  if (!free || !room_for(manifest, game)) return 2;
  if (dry_run) {
    show_changes(manifest);
    for (const std::string& folder : folders_to_make(targets)) {
      print(msg::kPatchWillMakeFolder, {native(folder)});
    }
    for (const TargetFile* target : targets) print(msg::kPatchWillReplace, {native(target->shown)});
    print(msg::kPatchDryRun, {native(game)});
    return 0;
  }
  std::optional<platform::OutputDirectory> game_dir = platform::OutputDirectory::open(game);
  if (!game_dir) {
    print_diagnostic(msg::kNoDirectory, {native(game)});
    return 2;
  }
  // Made before the files written into them; removed again on any failure.
  game::NewFolders new_folders(*game_dir);
  if (!make_folders(new_folders, targets)) return 2;
  NewFiles files(*opened, patch);
  for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
    if (files.add_archive(manifest.archives[i], state->archives[i])) continue;
    files.discard();
    return 2;
  }
  for (std::size_t i = 0; i < manifest.lists.size(); ++i) {
    if (files.add_list(manifest.lists[i], state->lists[i])) continue;
    files.discard();
    return 2;
  }
  std::optional<std::vector<KeptFile>> kept = kept_files(manifest, *state);
  if (!kept || !built_as_recorded(manifest, *state, files)) {
    files.discard();
    return 2;
  }
  // Windows renames nothing over a file that is open, even for reading.
  for (ArchiveState& archive : state->archives) archive.file.reset();
  std::string record = kept_record_name(opened->id);
  if (!write_kept_record(*game_dir, record, *kept, new_folders.made())) {
    files.discard();
    print_diagnostic(msg::kWriteFailed, {native(game::joined_path(game, record))});
    return 2;
  }
  if (!put_in_place(files, game, &new_folders)) {
    platform::remove_file(*game_dir, record);
    return 2;
  }
  print(msg::kPatchApplied, {native(patch)});
  for (const TargetFile* target : targets) {
    std::string backup = undo_name(target->name, opened->id);
    // A file the patch adds replaced nothing.
    if (target->open_named(backup)) print(msg::kPatchKept, {native(target->shown_named(backup))});
  }
  return 0;
}

int undo_patch(const std::string& patch, const std::string& game) {
  std::optional<OpenedPatch> opened = opened_for_use(patch, game);
  if (!opened) return 2;
  const Manifest& manifest = opened->manifest;
  std::optional<GameState> state = read_state(manifest, game);
  if (!state) return 2;
  if (holds_original_lists(manifest, *state) && !state->lists.empty()) {
    // Undone already, or an undo stopped after its change: what the apply
    // kept, and what it added, is all that is left of it. Unless an archive
    // is not what it kept (its list put back by hand, the archive left
    // patched): then the kept copy is the only one, and stays.
    bool same = true;
    for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
      const ArchiveState& archive = state->archives[i];
      if (kept_archive_is_spare(archive, manifest.archives[i], opened->id)) continue;
      print_diagnostic(msg::kPatchChangedSince, {native(archive.target.shown)});
      same = false;
    }
    if (!same) return 2;
    bool kept = false;
    for (std::size_t i = 0; i < manifest.lists.size(); ++i) {
      const ListState& list = state->lists[i];
      if (!manifest.lists[i].added || list.holds != Holds::result) continue;
      kept = true;
      platform::remove_file(*list.target.dir, list.target.name);
    }
    for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
      ArchiveState& archive = state->archives[i];
      if (!manifest.archives[i].added || !holds_change(archive, manifest.archives[i])) continue;
      kept = true;
      archive.file.reset();
      platform::remove_file(*archive.target.dir, archive.target.name);
    }
    for (const TargetFile* target : targets_of(*state)) {
      std::string backup = undo_name(target->name, opened->id);
      if (!target->open_named(backup)) continue;
      kept = true;
      platform::remove_file(*target->dir, backup);
    }
    if (platform::InputFile::open(game, native(kept_record_name(opened->id)))) {
      kept = true;
      remove_kept_record(game, opened->id);
    }
    if (!kept) {
      print_diagnostic(msg::kPatchNotApplied, {native(game)});
      return 2;
    }
    print(msg::kPatchUndone, {native(game)});
    return 0;
  }
  bool ready = true;
  std::size_t without_backup = 0;
  std::size_t replaced_lists = 0;
  std::vector<std::optional<platform::InputFile>> backups;
  for (std::size_t i = 0; i < manifest.lists.size(); ++i) {
    const ListState& list = state->lists[i];
    std::string backup = undo_name(list.target.name, opened->id);
    backups.push_back(list.target.open_named(backup));
    std::optional<game::ListContents> kept;
    if (manifest.lists[i].added) {
      // Nothing kept: the undo removes it.
      if (list.holds == Holds::result) continue;
      print_diagnostic(msg::kPatchChangedSince, {native(list.target.shown)});
      ready = false;
      continue;
    }
    ++replaced_lists;
    if (backups.back()) {
      kept = game::read_list_contents(
          {list.target.folder_path, backup, list.target.shown_named(backup)});
    } else {
      ++without_backup;
    }
    if (list.holds != Holds::result) {
      if (list.holds == Holds::original && !backups.back()) continue;  // told below
      print_diagnostic(msg::kPatchChangedSince, {native(list.target.shown)});
      ready = false;
    } else if (!kept || kept->digest != manifest.lists[i].old_sha256) {
      print_diagnostic(msg::kPatchBackupMissing, {native(list.target.shown_named(backup))});
      ready = false;
    }
  }
  if (without_backup == replaced_lists && ready && replaced_lists > 0) {
    print_diagnostic(msg::kPatchNotApplied, {native(game)});
    return 2;
  }
  for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
    ArchiveState& archive = state->archives[i];
    std::string backup = undo_name(archive.target.name, opened->id);
    backups.push_back(archive.target.open_named(backup));
    if (!holds_change(archive, manifest.archives[i])) {
      print_diagnostic(msg::kPatchChangedSince, {native(archive.target.shown)});
      ready = false;
      continue;
    }
    if (manifest.archives[i].added) continue;
    // Its size is checked against the kept record below: the game's archive
    // may have held bytes past the members the patch was made with.
    bool whole = backups.back().has_value();
    for (const ListChange& list : manifest.lists) {
      if (!whole) break;
      if (list.archive == i) whole = holds_members(*backups.back(), list.members);
    }
    if (!whole) {
      print_diagnostic(msg::kPatchBackupMissing, {native(archive.target.shown_named(backup))});
      ready = false;
    }
  }
  if (!ready) return 2;
  std::string record = kept_record_name(opened->id);
  std::vector<MadeFolder> made;
  std::optional<std::vector<KeptFile>> kept =
      read_kept_record(game, record, manifest.archives.size() + manifest.lists.size(), &made);
  if (!kept) {
    print_diagnostic(msg::kPatchBackupMissing, {native(game::joined_path(game, record))});
    return 2;
  }
  NewFiles files(*opened, patch);
  std::vector<const TargetFile*> targets;
  for (const ListState& list : state->lists) targets.push_back(&list.target);
  for (const ArchiveState& archive : state->archives) targets.push_back(&archive.target);
  std::vector<const TargetFile*> added;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    std::size_t lists = manifest.lists.size();
    if (i < lists ? manifest.lists[i].added : manifest.archives[i - lists].added) {
      added.push_back(targets[i]);
      continue;
    }
    std::int64_t size = platform::file_size(*backups[i]).value_or(0);
    if (!files.add_copy(*targets[i], *backups[i], size)) {
      files.discard();
      return 2;
    }
    // The bytes put back are the bytes the apply kept, padding and all: the
    // record lists the archives first, then the lists.
    const KeptFile& was = (*kept)[i < lists ? manifest.archives.size() + i : i - lists];
    std::optional<platform::InputFile> copy =
        files.written(files.replacements().size() - 1, *targets[i]);
    std::optional<std::size_t> archive;
    if (i >= lists) archive = i - lists;
    bool held = copy && holds_kept(manifest, archive, *copy, was);
    // Windows removes no file that is open, and discard() removes the copy.
    copy.reset();
    if (held) continue;
    std::string backup = undo_name(targets[i]->name, opened->id);
    print_diagnostic(msg::kPatchKeptChanged, {native(targets[i]->shown_named(backup))});
    files.discard();
    return 2;
  }
  for (ArchiveState& archive : state->archives) archive.file.reset();
  backups.clear();
  // The files the patch added go in the same change, and the folders the
  // apply made for them after them.
  for (const TargetFile* target : added) files.add_removal(*target);
  if (!files.replacements().empty() && !put_in_place(files, game, nullptr, made)) {
    return 2;
  }
  // The game is the original again: what the apply kept is not needed now.
  for (const TargetFile* target : targets) {
    platform::remove_file(*target->dir, undo_name(target->name, opened->id));
    platform::sync_directory(*target->dir);
  }
  remove_kept_record(game, opened->id);
  print(msg::kPatchUndone, {native(game)});
  return 0;
}

}  // namespace bcd::patch
