/*
 * Builds a patch file from two readings of a game: create_patch reads ORIGINAL and MODIFIED
 * (staging a folder of changed files first when MODIFIED is one), pairs their lists by name, and
 * opens the output so it cannot replace any input. Creator then runs in a fixed order:
 * open_archives hashes every member and groups pairs whose ORIGINAL lists read the same archive
 * file; write emits blobs for rebuilt archives, then for changed lists, then for added ones;
 * finish appends the manifest. write relies on the digests and groups that open_archives filled,
 * so it is only reached after open_archives succeeded.
 */
#include "patch/patch_create.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "common/messages.h"
#include "common/print.h"
#include "game/game_contents.h"
#include "game/game_folder.h"
#include "game/member_compare.h"
#include "patch/changed_files.h"
#include "patch/member_changes.h"
#include "patch/patch_file.h"
#include "platform/folder.h"
#include "platform/name_forms.h"

namespace bcd::patch {
namespace {

using game::ListContents;
using game::MemberEntry;
using Digests = std::vector<std::optional<platform::Digest>>;

// One ORIGINAL list and its MODIFIED partner. The digests are filled by open_archives, one per
// member at the same index, and group indexes Creator::groups_.
struct Pair {
  const ListContents* old_list;
  const ListContents* new_list;
  Digests old_digests;
  Digests new_digests;
  std::size_t group = 0;
};

// The lists of one original archive, and that archive before and after.
struct Group {
  Group(platform::InputFile old_file, platform::InputFile new_file)
      : old_archive(std::move(old_file)), new_archive(std::move(new_file)) {}
  platform::InputFile old_archive;
  platform::InputFile new_archive;
  std::int64_t old_size = 0;
  std::int64_t new_size = 0;
  // The old archive's file identity; pairs whose old archives share it share this Group, and a
  // group without one is never shared.
  std::optional<platform::FileId> id;
  // Indexes into Creator::pairs_ of the pairs reading this archive.
  std::vector<std::size_t> pairs;
  std::optional<std::size_t> change;  // its ArchiveChange, when rebuilt
};

// Lists are matched through platform::name_key of their file name, not the name as written.
std::string key_of(const ListContents& list) {
  return platform::name_key(list.file.name);
}

// ORIGINAL's lists with their partners in MODIFIED, by name; a list given
// as a file pairs with a list file given, or the one of its name.
// Whether the archive a list of MODIFIED names is there in ORIGINAL's folder.
bool archive_in(const std::string& folder, const ListContents& list) {
  // The list's archive name goes through shift_jis before the open; true only when it opens.
  return platform::InputFile::open(folder, shift_jis(list.archive_name)).has_value();
}

// A list only MODIFIED holds, with an archive ORIGINAL lacks, is added by the
// patch (`added`); any other list without a partner is refused: removing a
// list, or one that reads an archive the game has, is for a packed game
// that the player rebuilds, not for a patch.
std::optional<std::vector<Pair>> pair_lists(const game::GameContents& old_game,
                                            const game::GameContents& new_game, bool single_old,
                                            bool single_new, const std::string& old_folder,
                                            std::vector<const ListContents*>& added) {
  std::vector<Pair> pairs;
  bool paired_all = true;
  std::vector<bool> taken(new_game.lists.size(), false);
  for (const ListContents& old_list : old_game.lists) {
    // found == size means no partner yet.
    std::size_t found = new_game.lists.size();
    for (std::size_t i = 0; i < new_game.lists.size(); ++i) {
      // When both sides are a single list file, the first MODIFIED list is the partner whatever
      // its name.
      if ((single_old && single_new) || key_of(new_game.lists[i]) == key_of(old_list)) {
        found = i;
        break;
      }
    }
    // The loop goes on so every unpaired list is reported before the pairing fails.
    if (found == new_game.lists.size()) {
      print_diagnostic(msg::kPatchListNotPaired, {native(old_list.file.shown)});
      paired_all = false;
      continue;
    }
    taken[found] = true;
    pairs.push_back({&old_list, &new_game.lists[found], {}, {}, 0});
  }
  // With a single ORIGINAL list, MODIFIED lists left over are neither added nor refused.
  for (std::size_t i = 0; i < new_game.lists.size() && !single_old; ++i) {
    if (taken[i]) continue;
    if (!archive_in(old_folder, new_game.lists[i])) {
      added.push_back(&new_game.lists[i]);
      continue;
    }
    print_diagnostic(msg::kPatchListNotPaired, {native(new_game.lists[i].file.shown)});
    paired_all = false;
  }
  // Any unpaired list fails the whole pairing, even when others paired.
  if (!paired_all) return std::nullopt;
  return pairs;
}

// Call open_archives, then write, then finish; manifest() holds the blobs, archives and lists in
// the order write added them.
class Creator {
 public:
  Creator(std::vector<Pair> pairs, std::vector<const ListContents*> added,
          platform::OutputFile& out)
      : pairs_(std::move(pairs)), added_(std::move(added)), writer_(out) {}

  bool open_archives();
  bool write();
  bool finish() { return writer_.finish(manifest_); }
  const Manifest& manifest() const { return manifest_; }

 private:
  Digests new_digests(Group& group, const Pair& pair);
  bool rebuilt(Group& group);
  bool add_pieces(Group& group);
  bool add_list(const Pair& pair);
  bool add_new_list(const ListContents& list);
  bool added(PatchWriter::Added result, const ListContents& list, bool archive);

  std::vector<Pair> pairs_;
  std::vector<const ListContents*> added_;
  // The new archives written so far, for new lists that share one.
  std::vector<std::pair<platform::FileId, std::size_t>> new_archives_;
  std::vector<std::unique_ptr<Group>> groups_;
  PatchWriter writer_;
  Manifest manifest_;
};

bool Creator::open_archives() {
  bool whole = true;
  for (std::size_t p = 0; p < pairs_.size(); ++p) {
    Pair& pair = pairs_[p];
    // A pair whose archive name differs is refused, not treated as a rename.
    if (pair.old_list->archive_name != pair.new_list->archive_name) {
      print_diagnostic(msg::kPatchArchiveRenamed, {native(pair.new_list->file.shown)});
      whole = false;
      continue;
    }
    std::optional<platform::InputFile> old_archive = game::open_list_archive(*pair.old_list);
    std::optional<platform::InputFile> new_archive = game::open_list_archive(*pair.new_list);
    // Each side whose archive fails to open is reported, so a pair can give two diagnostics.
    for (const ListContents* list : {pair.old_list, pair.new_list}) {
      if ((list == pair.old_list ? old_archive : new_archive)) continue;
      std::string shown = game::shown_archive_path(list->file.source_dir, list->archive_name);
      print_diagnostic(msg::kToolArchiveOpenFailed, {native(list->file.shown), native(shown)});
      whole = false;
    }
    if (!old_archive || !new_archive) continue;
    // Pairs whose old archives have the same FileId are collected in one Group, so an archive
    // several lists read is compared and rebuilt once; the group keeps the new archive of its
    // first pair.
    std::optional<platform::FileId> id = old_archive->id();
    auto same =
        std::find_if(groups_.begin(), groups_.end(),
                     [&](const std::unique_ptr<Group>& group) { return id && group->id == id; });
    if (same == groups_.end()) {
      auto group = std::make_unique<Group>(std::move(*old_archive), std::move(*new_archive));
      group->id = id;
      // A size that cannot be read counts as 0.
      group->old_size = platform::file_size(group->old_archive).value_or(0);
      group->new_size = platform::file_size(group->new_archive).value_or(0);
      groups_.push_back(std::move(group));
      same = groups_.end() - 1;
    }
    pair.group = static_cast<std::size_t>(same - groups_.begin());
    (*same)->pairs.push_back(p);
    pair.old_digests = game::member_digests((*same)->old_archive, pair.old_list->members);
    bool inside = game::members_inside(*pair.new_list, (*same)->new_archive);
    // Without whole old digests or with new members outside the new archive, the new digests are
    // not taken; the pair fails but the loop goes on to report the rest.
    if (!game::digests_whole(*pair.old_list, pair.old_digests) || !inside) {
      whole = false;
      continue;
    }
    pair.new_digests = new_digests(**same, pair);
    // whole is ANDed last so a failure in an earlier pair is kept.
    whole = game::digests_whole(*pair.new_list, pair.new_digests) && whole;
  }
  return whole;
}

// The new members' digests: a member that holds its partner's bytes has its
// partner's digest, and only the others are hashed.
Digests Creator::new_digests(Group& group, const Pair& pair) {
  const std::vector<MemberEntry>& old_members = pair.old_list->members;
  const std::vector<MemberEntry>& new_members = pair.new_list->members;
  // member_partners gives, for each new member, the index of an old member or none;
  // compare_with_partners says which partners hold the same bytes.
  std::vector<std::optional<std::size_t>> partners = member_partners(old_members, new_members);
  game::Comparison compared = game::compare_with_partners(group.old_archive, old_members,
                                                          group.new_archive, new_members, partners);
  Digests digests(new_members.size());
  std::vector<MemberEntry> others;
  std::vector<std::size_t> other_index;
  for (std::size_t i = 0; i < new_members.size(); ++i) {
    // compared.same may be shorter than the new members; a member past its end is hashed.
    if (i < compared.same.size() && compared.same[i]) {
      // same[i] is taken to mean partners[i] holds an old index, whose digest is reused without
      // reading the bytes.
      digests[i] = pair.old_digests[*partners[i]];
    } else {
      others.push_back(new_members[i]);
      other_index.push_back(i);
    }
  }
  // A failed read leaves the rest to the hash, which tells the member.
  Digests hashed = game::member_digests(group.new_archive, others);
  for (std::size_t k = 0; k < others.size(); ++k) digests[other_index[k]] = hashed[k];
  return digests;
}

// Whether the archive's bytes change: its size, or what any record of the
// new lists finds where the old archive held other bytes.
bool Creator::rebuilt(Group& group) {
  // Example: equal sizes of 100, old records (0,40,A) and (40,60,B), new records (0,40,A) and
  // (40,60,C): C differs from B, so the archive is rebuilt; with (40,60,B) it is not. Bytes that
  // no record covers are not compared.
  if (group.old_size != group.new_size) return true;
  std::map<std::pair<std::int64_t, std::int64_t>, platform::Digest> old_ranges;
  for (std::size_t p : group.pairs) {
    const Pair& pair = pairs_[p];
    for (std::size_t i = 0; i < pair.old_list->members.size(); ++i) {
      const MemberEntry& member = pair.old_list->members[i];
      // open_archives succeeded, so every digest dereferenced here is set.
      old_ranges[{member.offset, member.size}] = *pair.old_digests[i];
    }
  }
  for (std::size_t p : group.pairs) {
    const Pair& pair = pairs_[p];
    for (std::size_t i = 0; i < pair.new_list->members.size(); ++i) {
      const MemberEntry& member = pair.new_list->members[i];
      auto found = old_ranges.find({member.offset, member.size});
      if (found == old_ranges.end() || found->second != *pair.new_digests[i]) return true;
    }
  }
  return false;
}

// Only a read failure is reported here, naming the archive path when `archive` is set, otherwise
// the list's shown path.
bool Creator::added(PatchWriter::Added result, const ListContents& list, bool archive) {
  if (result == PatchWriter::Added::ok) return true;
  if (result == PatchWriter::Added::read_failed) {
    std::string shown = archive ? game::shown_archive_path(list.file.source_dir, list.archive_name)
                                : list.file.shown;
    print_diagnostic(msg::kReadFailed, {native(shown)});
  }
  return false;  // a failed write is reported once, by the caller
}

// The new archive as runs of original bytes (where a new record holds bytes
// some old record held) and blobs of the patch for the rest.
bool Creator::add_pieces(Group& group) {
  // Old bytes by (digest, size) to their offset; emplace keeps the first offset when two old
  // records hold the same bytes.
  std::map<std::pair<platform::Digest, std::int64_t>, std::int64_t> old_by_content;
  struct Range {
    std::int64_t offset, size;
    platform::Digest digest;
  };
  std::vector<Range> ranges;
  for (std::size_t p : group.pairs) {
    const Pair& pair = pairs_[p];
    for (std::size_t i = 0; i < pair.old_list->members.size(); ++i) {
      const MemberEntry& member = pair.old_list->members[i];
      old_by_content.emplace(std::pair(*pair.old_digests[i], member.size), member.offset);
    }
    for (std::size_t i = 0; i < pair.new_list->members.size(); ++i) {
      const MemberEntry& member = pair.new_list->members[i];
      ranges.push_back({member.offset, member.size, *pair.new_digests[i]});
    }
  }
  // Ordered by offset, and at one offset the larger range first, so an enclosing range is placed
  // and the ranges inside it are skipped.
  std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) {
    return std::pair(a.offset, -a.size) < std::pair(b.offset, -b.size);
  });
  ArchiveChange change;
  // The ArchiveChange is named by the first pair's old list; every pair in a group named the same
  // archive, as open_archives checked.
  const ListContents& named_by = *pairs_[group.pairs.front()].old_list;
  change.name = named_by.archive_name;
  change.old_size = group.old_size;
  change.new_size = group.new_size;
  std::int64_t at = 0;
  platform::ForwardReader reader(group.new_archive);
  auto add_blob = [&](std::int64_t offset, std::int64_t size) {
    std::size_t index = 0;
    if (!added(writer_.add(reader, offset, size, manifest_, index), named_by, true)) {
      return false;
    }
    change.pieces.push_back(
        {true, static_cast<std::int64_t>(index), size, manifest_.blobs[index].sha256});
    return true;
  };
  for (const Range& range : ranges) {
    // A range starting before `at` is skipped whole; any bytes it reaches past `at` fall to the
    // next gap blob or range.
    if (range.offset < at || range.size == 0) continue;  // within a run already placed
    // Example: new_size 100, (0,40,A) found in the old archive at 0, (50,50,C) not found: pieces
    // are old 0..40, blob 40..50, blob 50..100, and at ends at 100 so no tail blob follows.
    if (range.offset > at && !add_blob(at, range.offset - at)) return false;
    auto old = old_by_content.find({range.digest, range.size});
    if (old != old_by_content.end()) {
      change.pieces.push_back({false, old->second, range.size, range.digest});
    } else if (!add_blob(range.offset, range.size)) {
      return false;
    }
    at = range.offset + range.size;
  }
  if (at < group.new_size && !add_blob(at, group.new_size - at)) return false;
  // Recorded so add_list can point its ListChange at this archive change.
  group.change = manifest_.archives.size();
  manifest_.archives.push_back(std::move(change));
  return true;
}

bool Creator::add_list(const Pair& pair) {
  const ListContents& old_list = *pair.old_list;
  const ListContents& new_list = *pair.new_list;
  const Group& group = *groups_[pair.group];
  // A list whose bytes and archive are both unchanged stays out of the patch.
  if (!group.change && old_list.digest == new_list.digest) return true;
  std::optional<platform::InputFile> file =
      platform::InputFile::open(new_list.file.source_dir, native(new_list.file.name));
  if (!file) {
    print_diagnostic(msg::kOpenFailed, {native(new_list.file.shown)});
    return false;
  }
  ListChange change;
  // The change names the ORIGINAL list and archive, which apply finds in the game.
  change.name = old_list.file.name;
  change.archive_name = old_list.archive_name;
  change.archive = group.change;
  change.old_size = old_list.size;
  change.old_sha256 = old_list.digest;
  change.new_size = new_list.size;
  change.new_sha256 = new_list.digest;
  platform::ForwardReader reader(*file);
  // The MODIFIED list is carried whole as one blob.
  if (!added(writer_.add(reader, 0, new_list.size, manifest_, change.blob), new_list, false)) {
    return false;
  }
  // The bytes read now differ from the digest taken when the game was read, which is reported as a
  // read failure.
  if (manifest_.blobs[change.blob].sha256 != new_list.digest) {
    print_diagnostic(msg::kReadFailed, {native(new_list.file.shown)});
    return false;
  }
  // The ORIGINAL members with their sizes and digests, against which the change was made.
  for (std::size_t i = 0; i < old_list.members.size(); ++i) {
    const MemberEntry& member = old_list.members[i];
    change.members.push_back({member.name, member.offset, member.size, *pair.old_digests[i]});
  }
  change.changes =
      member_changes(old_list.members, pair.old_digests, new_list.members, pair.new_digests);
  manifest_.lists.push_back(std::move(change));
  return true;
}

bool Creator::write() {
  // begin writes the head; a failure here is reported by create_patch as a write failure.
  if (!writer_.begin()) return false;
  for (std::unique_ptr<Group>& group : groups_) {
    // Archives come first so each group's change index is set before add_list reads it.
    if (rebuilt(*group) && !add_pieces(*group)) return false;
  }
  for (const Pair& pair : pairs_) {
    if (!add_list(pair)) return false;
  }
  for (const ListContents* list : added_) {
    if (!add_new_list(*list)) return false;
  }
  return true;
}

// A list new in MODIFIED, with its new archive carried whole.
bool Creator::add_new_list(const ListContents& list) {
  std::optional<platform::InputFile> archive = game::open_list_archive(list);
  std::optional<platform::InputFile> file =
      platform::InputFile::open(list.file.source_dir, native(list.file.name));
  if (!archive || !file) {
    std::string shown = game::shown_archive_path(list.file.source_dir, list.archive_name);
    print_diagnostic(msg::kToolArchiveOpenFailed, {native(list.file.shown), native(shown)});
    return false;
  }
  Digests digests = game::member_digests(*archive, list.members);
  if (!game::digests_whole(list, digests)) return false;
  ListChange change;
  change.name = list.file.name;
  change.archive_name = list.archive_name;
  change.added = true;
  std::optional<platform::FileId> id = archive->id();
  // An added list whose archive another added list already carried points at that ArchiveChange
  // instead of carrying it again; without a FileId nothing is shared.
  for (const auto& [known, index] : new_archives_) {
    if (id && known == *id) change.archive = index;
  }
  if (!change.archive) {
    ArchiveChange made;
    made.name = list.archive_name;
    made.added = true;
    made.new_size = platform::file_size(*archive).value_or(0);
    // An empty or unsized archive gets no piece.
    if (made.new_size > 0) {
      std::size_t index = 0;
      platform::ForwardReader reader(*archive);
      if (!added(writer_.add(reader, 0, made.new_size, manifest_, index), list, true)) {
        return false;
      }
      made.pieces.push_back(
          {true, static_cast<std::int64_t>(index), made.new_size, manifest_.blobs[index].sha256});
    }
    change.archive = manifest_.archives.size();
    manifest_.archives.push_back(std::move(made));
    if (id) new_archives_.emplace_back(*id, *change.archive);
  }
  change.new_size = list.size;
  change.new_sha256 = list.digest;
  platform::ForwardReader list_reader(*file);
  if (!added(writer_.add(list_reader, 0, list.size, manifest_, change.blob), list, false)) {
    return false;
  }
  if (manifest_.blobs[change.blob].sha256 != list.digest) {
    print_diagnostic(msg::kReadFailed, {native(list.file.shown)});
    return false;
  }
  // With no old members, member_changes gets every member as new.
  change.changes = member_changes({}, {}, list.members, digests);
  manifest_.lists.push_back(std::move(change));
  return true;
}

}  // namespace

int create_patch(const std::string& out, const std::string& original, const std::string& modified,
                 bool text) {
  // is_changed_files decides whether MODIFIED is staged into a packed form before it is read.
  bool changed_files = is_changed_files(modified);
  if (text && !changed_files) {
    // A packed game's lists and archives are taken as they are: nothing
    // would be converted, which the user asking for it should hear.
    print_diagnostic(msg::kPatchTextNeedsChangedFiles, {native(modified)});
    return 2;
  }
  game::GameContents old_game = game::read_game_contents(original);
  if (!old_game.complete) return 2;
  game::ListFile target = game::file_of_path(out);
  // The staged game is built beside the output file.
  std::optional<StagedGame> staged =
      changed_files ? stage_changed_files(old_game, original, modified, text, target.source_dir)
                    : std::nullopt;
  if (changed_files && !staged) return 2;
  if (staged) {
    // The lists with no folder of changed files stay as they are.
    game::GameContents packed = game::read_game_contents(staged->folder());
    // ORIGINAL lists without a counterpart in the staged folder are dropped, so pair_lists does
    // not report them as unpaired.
    std::erase_if(old_game.lists, [&](const ListContents& list) {
      return std::none_of(packed.lists.begin(), packed.lists.end(),
                          [&](const ListContents& other) { return key_of(other) == key_of(list); });
    });
  }
  game::GameContents new_game = game::read_game_contents(staged ? staged->folder() : modified);
  if (!new_game.complete) return 2;
  // A path with no directory id is taken as a single list file; a staged MODIFIED is always a
  // folder.
  bool single_old = !platform::directory_id(original);
  bool single_new = !staged && !platform::directory_id(modified);
  std::vector<const ListContents*> added;
  std::optional<std::vector<Pair>> pairs =
      pair_lists(old_game, new_game, single_old, single_new, game::game_folder_of(original), added);
  if (!pairs) return 2;
  // The patch never takes the place of a file it is made from.
  std::vector<platform::FileId> inputs;
  for (const game::GameContents* game : {&old_game, &new_game}) {
    for (const ListContents& list : game->lists) {
      std::vector<platform::FileId> ids =
          game::list_and_archive_ids(list.file.source_dir, list.file.name);
      inputs.insert(inputs.end(), ids.begin(), ids.end());
    }
  }
  std::optional<platform::OutputDirectory> dir = platform::OutputDirectory::open(target.source_dir);
  if (!dir) {
    print_diagnostic(msg::kNoDirectory, {native(target.source_dir)});
    return 2;
  }
  std::optional<platform::OutputFile> file =
      platform::OutputFile::create_whole(*dir, native(target.name), inputs);
  if (!file) {
    print_diagnostic(msg::kWriteFailed, {native(out)});
    return 2;
  }
  Creator creator(std::move(*pairs), std::move(added), *file);
  // open_archives has printed what failed; the unfinished output is discarded.
  if (!creator.open_archives()) {
    file->discard();
    return 2;
  }
  bool written = creator.write();
  const Manifest& manifest = creator.manifest();
  // Blobs may have been written for archives, yet with no list changed there is nothing to patch.
  if (written && manifest.lists.empty()) {
    file->discard();
    print_diagnostic(msg::kPatchNothingToPatch, {native(original), native(modified)});
    return 2;
  }
  // finish and commit run only after a successful write, and any failure discards the output.
  if (!written || !creator.finish() || !file->commit()) {
    file->discard();
    print_diagnostic(msg::kWriteFailed, {native(out)});
    return 2;
  }
  // Each MemberChange kind cast to int indexes counts, so kinds run 0 to 2.
  std::size_t counts[3] = {0, 0, 0};
  for (const ListChange& list : manifest.lists) {
    for (const MemberChange& change : list.changes) ++counts[static_cast<int>(change.kind)];
  }
  print(msg::kPatchCreated, {native(out), native(std::to_string(manifest.lists.size())),
                             native(std::to_string(counts[0])), native(std::to_string(counts[1])),
                             native(std::to_string(counts[2]))});
  return 0;
}

}  // namespace bcd::patch
