/*
 * Reads a game's list files into their records, with each list's size and SHA-256 taken from the
 * same bytes the parser consumes, and hashes archive members from the byte ranges those records
 * give. read_game_contents calls read_list_contents for each list file found. member_digests and
 * archive_digests then take a list's members and the archive that open_list_archive opens. Both
 * hashing paths sort the ranges so that reads go forward through the archive and identical ranges
 * are hashed once. digests_whole and members_inside turn missing digests or out-of-range members
 * into diagnostics.
 */
#include "game/game_contents.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "common/messages.h"
#include "common/print.h"
#include "extract/archive_open.h"
#include "extract/list_open.h"
#include "extract/list_reader.h"
#include "game/member_hash.h"
#include "path/path_split.h"
#include "platform/folder.h"

namespace bcd::game {

std::optional<ListContents> read_list_contents(const ListFile& file) {
  MessageArg shown = native(file.shown);
  std::optional<platform::InputFile> input =
      platform::InputFile::open(file.source_dir, native(file.name));
  if (!input) {
    print_diagnostic(msg::kOpenFailed, {shown});
    return std::nullopt;
  }
  ListContents list;
  list.file = file;
  // One pass: the reader's bytes are hashed on their way to it.
  platform::Sha256 sha;
  bool read_failed = false;
  // Every read the parser makes passes through here, so the digest and size cover exactly the
  // bytes it consumed. A failed read is only remembered here; the parser still sees the negative
  // count itself.
  auto read = [&](std::span<char> buffer) {
    std::ptrdiff_t got = input->read(buffer);
    if (got > 0) {
      sha.update({buffer.data(), static_cast<std::size_t>(got)});
      list.size += got;
    } else if (got < 0) {
      read_failed = true;
    }
    return got;
  };
  ListReader reader(read);
  if (!reader.read_head()) {
    if (ended_cleanly(reader, shown)) print_diagnostic(msg::kUnknownFormat, {shown});
    return std::nullopt;
  }
  list.archive_name = reader.archive_name();
  ListRecord record;
  bool whole = true;
  // A bad record is reported and skipped so that every bad record in the list gets named, but
  // `whole` then makes the list as a whole fail at the end.
  while (reader.next(record)) {
    std::optional<std::int32_t> offset = record.offset();
    std::optional<std::int32_t> size = record.size();
    if (!offset || !size || !is_single_component(record.file_name())) {
      print_diagnostic(msg::kToolBadRecord, {shown, shift_jis(record.entry_name())});
      whole = false;
      continue;
    }
    list.members.push_back({std::string(record.entry_name()), *offset, *size});
  }
  if (!ended_cleanly(reader, shown)) return std::nullopt;
  if (reader.ended_in_cut_record()) {
    print_diagnostic(msg::kCutRecord, {shown});
    return std::nullopt;
  }
  // The reader may stop before the end (a 0x1A byte): the rest still counts.
  std::vector<char> rest(64 * 1024);
  while (read(rest) > 0) {
  }
  if (read_failed) {
    print_diagnostic(msg::kOpenFailed, {shown});
    return std::nullopt;
  }
  // The digest is finished even for a list with bad records, but such a list is still dropped on
  // the next line.
  list.digest = sha.finish();
  if (!whole) return std::nullopt;
  return list;
}

GameContents read_game_contents(const std::string& path) {
  GameContents game;
  std::vector<ListFile> files = list_files_of(path);
  // A path with no list file marks the game incomplete, yet an empty GameContents is still
  // returned.
  if (files.empty()) {
    print_diagnostic(msg::kToolNoListFile, {native(path)});
    game.complete = false;
  }
  // Lists that fail are left out while the rest are kept, so callers must check `complete` rather
  // than the number of lists.
  for (const ListFile& file : files) {
    std::optional<ListContents> list = read_list_contents(file);
    if (list) {
      game.lists.push_back(std::move(*list));
    } else {
      game.complete = false;
    }
  }
  return game;
}

std::optional<platform::InputFile> open_list_archive(const ListContents& list) {
  return open_archive(list.file.source_dir, list.archive_name);
}

std::vector<std::optional<platform::Digest>> member_digests(
    platform::InputFile& archive, const std::vector<MemberEntry>& members) {
  // In the archive's order, so the reads go forward through the file.
  std::vector<std::size_t> order(members.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting by (offset, size) puts identical ranges next to each other. For A(0,10), B(100,5),
  // C(0,10) the order is A, C, B, and C reuses A's digest without a second read.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::pair(members[a].offset, members[a].size) <
           std::pair(members[b].offset, members[b].size);
  });
  std::vector<std::optional<platform::Digest>> digests(members.size());
  RangeHasher hasher;
  platform::ForwardReader reader(archive);
  const MemberEntry* before = nullptr;
  std::optional<platform::Digest> last;
  for (std::size_t index : order) {
    const MemberEntry& member = members[index];
    // Only the previous member in sorted order is compared, which suffices because equal ranges
    // are adjacent.
    if (!before || before->offset != member.offset || before->size != member.size) {
      last = hasher.hash(reader, member.offset, member.size);
      before = &member;
    }
    digests[index] = last;
  }
  return digests;
}

ArchiveDigests archive_digests(platform::InputFile& archive,
                               const std::vector<MemberEntry>& members) {
  // The distinct ranges in the archive's order: each is hashed as the read
  // through the file passes it.
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  for (const MemberEntry& member : members) ranges.emplace_back(member.offset, member.size);
  std::sort(ranges.begin(), ranges.end());
  // Duplicate (offset, size) pairs collapse to one range, so each distinct range gets one digest
  // slot, which lower_bound finds again at the end.
  ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
  std::vector<std::optional<platform::Digest>> range_digests(ranges.size());
  // The bytes the members cover together, as runs apart from one another.
  std::vector<std::pair<std::int64_t, std::int64_t>> covered;
  // Ranges, sorted by offset, merge into disjoint runs. Zero-size ranges cover no byte, and
  // touching ranges merge too: (0,10), (5,10), (20,4) give runs [0,15) and [20,24).
  for (auto [offset, size] : ranges) {
    if (size == 0) continue;
    if (!covered.empty() && offset <= covered.back().second) {
      covered.back().second = std::max(covered.back().second, offset + size);
    } else {
      covered.emplace_back(offset, offset + size);
    }
  }
  std::size_t run = 0;
  std::vector<std::size_t> behind;  // begun before the block the read was in: hashed apart
  platform::Sha256 gaps;
  platform::Sha256 member;
  constexpr std::size_t kBlock = 1 << 20;
  auto block = std::make_unique_for_overwrite<char[]>(kBlock);
  ArchiveDigests result;
  std::size_t next = 0;
  std::optional<std::size_t> open;  // the range being hashed, and its bytes hashed so far
  std::int64_t fed = 0;
  std::int64_t at = 0;
  bool failed = false;
  // The archive is read once, block by block from offset zero, until a read returns nothing, so
  // `at` ends as the number of bytes read.
  for (;;) {
    std::ptrdiff_t got = archive.read_at(at, {block.get(), kBlock});
    if (got <= 0) {
      failed = got < 0;
      break;
    }
    std::span<const char> bytes(block.get(), static_cast<std::size_t>(got));
    std::int64_t end = at + got;
    // Each block is walked run by run: bytes inside a covered run are skipped, and those between
    // runs or after the last run go into `gaps`.
    for (std::int64_t from = at; from < end;) {
      while (run < covered.size() && covered[run].second <= from) ++run;
      if (run < covered.size() && covered[run].first <= from) {
        from = std::min(covered[run].second, end);
        continue;
      }
      std::int64_t to = run < covered.size() ? std::min(covered[run].first, end) : end;
      gaps.update(
          bytes.subspan(static_cast<std::size_t>(from - at), static_cast<std::size_t>(to - from)));
      from = to;
    }
    // Only one range is open at a time. A range that starts before this block was passed over
    // while another was open, so it goes to `behind`. A range starting inside this block is opened
    // even if it begins before the previous range's end, since its bytes are still in the buffer.
    for (;;) {
      if (!open) {
        if (next == ranges.size() || ranges[next].first >= end) break;
        if (ranges[next].first < at) {
          behind.push_back(next++);
          continue;
        }
        open = next++;
        fed = 0;
      }
      auto [offset, size] = ranges[*open];
      std::int64_t to = std::min(offset + size, end);
      std::int64_t from = offset + fed;
      member.update(
          bytes.subspan(static_cast<std::size_t>(from - at), static_cast<std::size_t>(to - from)));
      fed += to - from;
      // A range longer than the rest of the block stays open, and the next block continues it from
      // `fed`.
      if (fed < size) break;
      range_digests[*open] = member.finish();
      open.reset();
    }
    at = end;
  }
  // The cut-off range keeps no digest, so its member gets none.
  if (open) member.finish();  // the archive ends inside it
  // No bytes to read: empty wherever they lie, as member_digests has them.
  for (; next < ranges.size(); ++next) {
    if (ranges[next].second == 0) range_digests[next] = member.finish();
  }
  // After a failed read, the gaps digest and size stay unset, though ranges finished before the
  // failure keep their digests.
  if (!failed) {
    result.gaps = gaps.finish();
    result.size = at;
  }
  RangeHasher hasher;
  // Ranges set aside are hashed with reads at their own offsets, apart from the forward pass.
  for (std::size_t index : behind) {
    range_digests[index] = hasher.hash(archive, ranges[index].first, ranges[index].second);
  }
  for (const MemberEntry& entry : members) {
    // Every member's pair is in `ranges`, so lower_bound lands on its exact entry.
    auto found =
        std::lower_bound(ranges.begin(), ranges.end(), std::pair(entry.offset, entry.size));
    result.members.push_back(range_digests[static_cast<std::size_t>(found - ranges.begin())]);
  }
  return result;
}

bool digests_whole(const ListContents& list,
                   const std::vector<std::optional<platform::Digest>>& digests) {
  bool whole = true;
  // digests[i] belongs to list.members[i], so the vector must come from this list's members in
  // their order.
  for (std::size_t i = 0; i < digests.size(); ++i) {
    if (digests[i]) continue;
    print_diagnostic(msg::kToolOutsideArchive,
                     {native(list.file.shown), shift_jis(list.members[i].name)});
    whole = false;
  }
  return whole;
}

bool members_inside(const ListContents& list, platform::InputFile& archive) {
  std::optional<std::int64_t> size = platform::file_size(archive);
  bool whole = true;
  for (const MemberEntry& member : list.members) {
    // A member of no bytes reads nothing, wherever it claims to lie.
    if (member.size == 0 || (size && member.offset <= *size - member.size)) continue;
    print_diagnostic(msg::kToolOutsideArchive, {native(list.file.shown), shift_jis(member.name)});
    whole = false;
  }
  return whole;
}

}  // namespace bcd::game
