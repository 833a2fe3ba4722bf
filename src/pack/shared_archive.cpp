#include "pack/shared_archive.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "common/messages.h"
#include "common/print.h"
#include "extract/list_reader.h"
#include "game/game_folder.h"
#include "pack/content_compare.h"
#include "pack/folder_contents.h"
#include "pack/member_name.h"
#include "pack/template_record.h"
#include "path/path_split.h"
#include "platform/folder.h"
#include "platform/name_forms.h"

namespace bcd {
namespace {

// A packed record's bytes in the archive being replaced.
struct PackedRange {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  std::size_t member = 0;
};

// A record of another list whose bytes no packed record covers.
struct Carried {
  std::size_t list = 0;
  std::size_t record = 0;
  std::int64_t begin = 0;
  std::int64_t size = 0;
};

class Placer {
 public:
  Placer(const PackOptions& options, PackPlan& plan, const PackTargets& targets)
      : options_(options), plan_(plan), targets_(targets) {}

  bool place(std::int64_t& archive_size);

 private:
  bool find_other_lists(const platform::FileId& replaced);
  bool names_target(const std::string& archive_name) const;
  bool read_other_list(const std::string& name);
  bool refuse_unread(const ListReader& reader, const std::string& name);
  void index_packed_records(const platform::FileId& replaced);
  bool place_record(std::size_t list, std::size_t record);
  std::optional<Placement> inside_unchanged_member(std::int64_t begin, std::int64_t end);
  bool unchanged(std::size_t member);
  void carry(std::int64_t& archive_size);
  void refuse(std::size_t list, std::size_t record);

  MessageArg in_dir(const std::string& name) const {
    return {native(options_.out_dir), native("\\"), native(name)};
  }

  const PackOptions& options_;
  PackPlan& plan_;
  const PackTargets& targets_;
  std::int64_t replaced_size_ = 0;
  // Sorted by where they begin; the furthest end up to each of them.
  std::vector<PackedRange> packed_;
  std::vector<std::int64_t> furthest_end_;
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>> packed_at_;
  std::vector<signed char> unchanged_;  // per member: -1 not yet known
  std::vector<Carried> carried_;
};

bool Placer::refuse_unread(const ListReader& reader, const std::string& name) {
  print_diagnostic(
      reader.stop() == ListReader::Stop::line_too_long ? msg::kLineTooLong : msg::kReadFailed,
      {in_dir(name)});
  return false;
}

bool Placer::read_other_list(const std::string& name) {
  std::optional<platform::InputFile> file =
      platform::InputFile::open(options_.out_dir, native(name));
  if (!file) return true;  // extraction cannot read it either
  ListReader reader([&file](std::span<char> buffer) { return file->read(buffer); });
  if (!reader.read_head()) return refuse_unread(reader, name);
  // Rewritten, a link would stop being one; its target may be another game's.
  if (platform::kind_of(*targets_.out, native(name)) != platform::EntryKind::regular) {
    print_diagnostic(msg::kTargetNotRegular, {in_dir(name)});
    return false;
  }
  OtherList other;
  other.name = name;
  ListRecord record;
  while (reader.next(record)) {
    TemplateRecord kept = kept_of(record);
    kept.file_name.clear();  // only the numbers and where they lie are needed
    kept.folder_part.clear();
    other.records.push_back(std::move(kept));
  }
  if (reader.stop() != ListReader::Stop::none) return refuse_unread(reader, name);
  other.placed.resize(other.records.size());
  plan_.other_lists.push_back(std::move(other));
  return true;
}

// Whether a list's archive name leads to the very name the new archive
// takes. Another name of the same file (a hard link, a symbolic link) may
// keep the old bytes after the change or follow the new ones; rewritten or
// not, such a list could read wrong bytes.
bool Placer::names_target(const std::string& archive_name) const {
  if (!archive_stays_beside_list(archive_name)) return false;
  std::string folder = path_dir(archive_name);
  if (!folder.empty()) {
    folder.pop_back();
    if (platform::existing_spelling(*targets_.out, shift_jis(folder)) != targets_.folder) {
      return false;
    }
  } else if (!targets_.folder.empty()) {
    return false;
  }
  return platform::existing_spelling(*targets_.archive_dir, shift_jis(path_tail(archive_name))) ==
         targets_.file;
}

// The game folder answers which lists name the archive, by the lookup
// extraction makes; the list being packed is not one of the others.
bool Placer::find_other_lists(const platform::FileId& replaced) {
  std::optional<platform::FileId> packed_list;
  if (std::optional<platform::InputFile> list =
          platform::InputFile::open(options_.out_dir, native(targets_.list))) {
    packed_list = list->id();
  }
  game::GameFolder folder = game::GameFolder::read(options_.out_dir);
  std::vector<const game::GameList*> sharing = folder.lists_of_archive(replaced);
  // The same order on every platform, for the messages and the change.
  std::sort(sharing.begin(), sharing.end(),
            [](const auto* a, const auto* b) { return a->name < b->name; });
  bool ok = true;
  for (const game::GameList* list : sharing) {
    if (platform::name_key(list->name) == platform::name_key(targets_.list) ||
        (packed_list && list->id == packed_list)) {
      continue;
    }
    if (!names_target(list->archive_name)) {
      print_diagnostic(msg::kTargetNotRegular,
                       {{native(options_.out_dir), native("\\"), shift_jis(list->archive_name)}});
      ok = false;
      continue;
    }
    ok = read_other_list(list->name) && ok;
  }
  return ok;
}

// Only when the template read the very archive being replaced do its
// records say where the bytes of the other lists went.
void Placer::index_packed_records(const platform::FileId& replaced) {
  if (!plan_.original || plan_.original->id() != replaced) return;
  for (std::size_t i = 0; i < plan_.members.size(); ++i) {
    const PackMember& member = plan_.members[i];
    if (!member.record) continue;
    const TemplateRecord& record = plan_.records[*member.record];
    if (!record.offset || !record.size) continue;
    packed_at_[{*record.offset, *record.size}].push_back(i);
    if (*record.size > 0) {
      packed_.push_back({*record.offset, std::int64_t{*record.offset} + *record.size, i});
    }
  }
  std::sort(packed_.begin(), packed_.end(),
            [](const auto& a, const auto& b) { return a.begin < b.begin; });
  std::int64_t furthest = 0;
  for (const PackedRange& range : packed_) {
    furthest = std::max(furthest, range.end);
    furthest_end_.push_back(furthest);
  }
  unchanged_.assign(plan_.members.size(), -1);
}

// Whether the member's copy in the new archive holds its record's bytes.
bool Placer::unchanged(std::size_t index) {
  if (unchanged_[index] < 0) {
    const PackMember& member = plan_.members[index];
    const TemplateRecord& record = plan_.records[*member.record];
    bool same = member.source != MemberSource::folder;
    if (!same && member.size == *record.size) {
      std::optional<platform::InputFile> file = platform::InputFile::open_listed(
          folder_dir(options_.folder, member.subfolder), member.native_name);
      same = file && same_bytes(*file, 0, *plan_.original, *record.offset, member.size);
    }
    unchanged_[index] = same ? 1 : 0;
  }
  return unchanged_[index] == 1;
}

std::optional<Placement> Placer::inside_unchanged_member(std::int64_t begin, std::int64_t end) {
  auto after =
      std::upper_bound(packed_.begin(), packed_.end(), end - 1,
                       [](std::int64_t at, const auto& range) { return at < range.begin; });
  for (auto i = static_cast<std::size_t>(after - packed_.begin()); i-- > 0;) {
    if (furthest_end_[i] < end) break;  // nothing from here back reaches the end
    const PackedRange& range = packed_[i];
    if (range.begin <= begin && end <= range.end && unchanged(range.member)) {
      return Placement{plan_.members[range.member].offset + (begin - range.begin), end - begin};
    }
  }
  return std::nullopt;
}

bool Placer::place_record(std::size_t list, std::size_t index) {
  const TemplateRecord& record = plan_.other_lists[list].records[index];
  std::optional<Placement>& placed = plan_.other_lists[list].placed[index];
  if (!record.offset || !record.size) return true;  // it reads nothing, before and after
  std::int64_t begin = *record.offset;
  std::int64_t end = begin + *record.size;
  auto same = packed_at_.find({begin, *record.size});
  if (same != packed_at_.end()) {
    // The bytes of packed records: followed where they all went one way.
    std::set<std::pair<std::int64_t, std::int64_t>> went;
    for (std::size_t member : same->second) {
      went.insert({plan_.members[member].offset, plan_.members[member].size});
    }
    if (went.size() != 1) return false;
    placed = Placement{went.begin()->first, went.begin()->second};
    return true;
  }
  if (begin == end) {
    placed = Placement{0, 0};
    return true;
  }
  if (end > replaced_size_) return false;
  auto after =
      std::upper_bound(packed_.begin(), packed_.end(), end - 1,
                       [](std::int64_t at, const auto& range) { return at < range.begin; });
  auto before = static_cast<std::size_t>(after - packed_.begin());
  if (before == 0 || furthest_end_[before - 1] <= begin) {
    carried_.push_back({list, index, begin, end - begin});
    return true;
  }
  placed = inside_unchanged_member(begin, end);
  return placed.has_value();
}

// Each stretch of carried bytes is copied once, overlapping records sharing
// it, in the order of the old archive.
void Placer::carry(std::int64_t& archive_size) {
  std::vector<std::pair<std::int64_t, std::int64_t>> wanted;
  for (const Carried& c : carried_) wanted.push_back({c.begin, c.begin + c.size});
  std::sort(wanted.begin(), wanted.end());
  for (const auto& [begin, end] : wanted) {
    if (!plan_.carried.empty()) {
      CarriedRange& last = plan_.carried.back();
      if (begin <= last.source_offset + last.size) {
        std::int64_t grown = std::max(last.size, end - last.source_offset);
        archive_size += grown - last.size;
        last.size = grown;
        continue;
      }
    }
    plan_.carried.push_back({begin, end - begin, archive_size});
    archive_size += end - begin;
  }
  for (const Carried& c : carried_) {
    auto range = std::upper_bound(
                     plan_.carried.begin(), plan_.carried.end(), c.begin,
                     [](std::int64_t at, const CarriedRange& r) { return at < r.source_offset; }) -
                 1;
    plan_.other_lists[c.list].placed[c.record] =
        Placement{range->offset + (c.begin - range->source_offset), c.size};
  }
}

void Placer::refuse(std::size_t list, std::size_t record) {
  const OtherList& other = plan_.other_lists[list];
  std::string name;
  if (std::optional<platform::InputFile> file =
          platform::InputFile::open(options_.out_dir, native(other.name))) {
    name = entry_name(*file, other.records[record]);
  }
  print_diagnostic(msg::kOtherListUnplaceable, {in_dir(other.name), shift_jis(name)});
}

bool Placer::place(std::int64_t& archive_size) {
  if (!targets_.archive_dir) return true;  // no folder, so no archive to replace
  std::optional<platform::InputFile> replaced = platform::InputFile::open(
      folder_dir(options_.out_dir, targets_.folder), native(targets_.file));
  std::optional<platform::FileId> id = replaced ? replaced->id() : std::nullopt;
  if (!id) return true;
  replaced_size_ = platform::file_size(*replaced).value_or(0);
  if (!find_other_lists(*id)) return false;
  if (plan_.other_lists.empty()) return true;
  index_packed_records(*id);
  bool ok = true;
  for (std::size_t list = 0; list < plan_.other_lists.size(); ++list) {
    for (std::size_t record = 0; record < plan_.other_lists[list].records.size(); ++record) {
      if (!place_record(list, record)) {
        refuse(list, record);
        ok = false;
      }
    }
  }
  if (ok) carry(archive_size);
  return ok;
}

}  // namespace

bool place_other_lists(const PackOptions& options, PackPlan& plan, const PackTargets& targets,
                       std::int64_t& archive_size) {
  return Placer(options, plan, targets).place(archive_size);
}

}  // namespace bcd
