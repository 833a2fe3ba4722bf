/*
 * Compares two games or two list files and prints which lists and members were added, removed or
 * changed. run_diff reads both sides' contents and pairs each old list with a new one by name key.
 * If neither operand is a directory, it pairs them in order instead. For each pair,
 * changes_between opens both archives, checks that the members lie inside them, pairs the members
 * and compares their bytes. DiffPrinter writes each change as a text message or as one JSON object
 * per line, and it remembers whether anything differed. The exit status is 2 on trouble, otherwise
 * 1 if anything differed, otherwise 0.
 */
#include "tool/diff_command.h"

#include <array>
#include <nlohmann/json.hpp>

#include "common/messages.h"
#include "common/print.h"
#include "game/game_contents.h"
#include "game/member_compare.h"
#include "patch/member_changes.h"
#include "path/member_path.h"
#include "platform/console.h"
#include "platform/name_forms.h"
#include "platform/process.h"

namespace bcd::tool {
namespace {

using Json = nlohmann::ordered_json;
using game::ListContents;

// JSON strings must be UTF-8, so native and Shift_JIS pieces pass through the platform's Unicode
// conversion.
std::string utf8(Piece text) {
  return platform::unicode_text(std::array{text});
}

class DiffPrinter {
 public:
  explicit DiffPrinter(bool json) : json_(json) {}

  void list(const ListContents& list, bool added) {
    different_ = true;
    if (!json_) {
      print(added ? msg::kDiffListAdded : msg::kDiffListRemoved, {native(list.file.shown)});
      return;
    }
    Json line;
    line["list"] = utf8(native(list.file.shown));
    line["change"] = added ? "list_added" : "list_removed";
    emit(line);
  }

  void member(const ListContents& list, const patch::MemberChange& change) {
    different_ = true;
    // Member names are shown with the platform's separator, both in messages and in JSON.
    std::string name = with_separator(change.name, platform::shown_separator());
    if (!json_) {
      std::string_view message = change.kind == patch::ChangeKind::added ? msg::kDiffMemberAdded
                                 : change.kind == patch::ChangeKind::removed
                                     ? msg::kDiffMemberRemoved
                                     : msg::kDiffMemberChanged;
      print(message, {native(list.file.shown), shift_jis(name)});
      return;
    }
    Json line;
    line["list"] = utf8(native(list.file.shown));
    line["name"] = utf8(shift_jis(name));
    // Any kind other than added or removed is reported as changed.
    line["change"] = change.kind == patch::ChangeKind::added     ? "added"
                     : change.kind == patch::ChangeKind::removed ? "removed"
                                                                 : "changed";
    line["old_size"] = change.old_size;
    line["new_size"] = change.new_size;
    emit(line);
  }

  bool different() const { return different_; }

 private:
  void emit(const Json& line) {
    // dump(-1) keeps each object on one line, and the replace handler swaps invalid UTF-8 for the
    // replacement character instead of throwing. The line goes through "%s" so it is never read as
    // a format.
    print("%s", {native(line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n")});
  }

  bool json_;
  bool different_ = false;
};

// On failure, the message names both the list and the archive path it points to.
std::optional<platform::InputFile> archive_of(const ListContents& list) {
  std::optional<platform::InputFile> archive = game::open_list_archive(list);
  if (archive) return archive;
  std::string shown = game::shown_archive_path(list.file.source_dir, list.archive_name);
  print_diagnostic(msg::kToolArchiveOpenFailed, {native(list.file.shown), native(shown)});
  return std::nullopt;
}

// What changed between two lists of one name: each member read beside its
// partner, not hashed, since only whether they differ is told. Nothing, and
// the trouble reported, when an archive cannot be opened or read or a
// member lies past its end.
std::optional<std::vector<patch::MemberChange>> changes_between(const ListContents& old_list,
                                                                const ListContents& new_list) {
  std::optional<platform::InputFile> old_archive = archive_of(old_list);
  std::optional<platform::InputFile> new_archive = archive_of(new_list);
  if (!old_archive || !new_archive) return std::nullopt;
  bool inside = game::members_inside(old_list, *old_archive);
  // The new list is always checked, even when the old one failed, so trouble with both sides is
  // reported in one run.
  if (!game::members_inside(new_list, *new_archive) || !inside) return std::nullopt;
  std::vector<std::optional<std::size_t>> partners =
      patch::member_partners(old_list.members, new_list.members);
  game::Comparison compared = game::compare_with_partners(*old_archive, old_list.members,
                                                          *new_archive, new_list.members, partners);
  // Each side whose archive failed to read gets its own message before the pair is given up.
  for (const ListContents* list : {&old_list, &new_list}) {
    if (!(list == &old_list ? compared.old_failed : compared.new_failed)) continue;
    std::string shown = game::shown_archive_path(list->file.source_dir, list->archive_name);
    print_diagnostic(msg::kReadFailed, {native(shown)});
  }
  if (compared.old_failed || compared.new_failed) return std::nullopt;
  return patch::member_changes(old_list.members, new_list.members, partners, compared.same);
}

}  // namespace

int run_diff(const std::string& a, const std::string& b, bool json) {
  game::GameContents left = game::read_game_contents(a);
  game::GameContents right = game::read_game_contents(b);
  bool trouble = !left.complete || !right.complete;
  // With two list files, names need not match: diff a.lst b.lst pairs the first left list with the
  // first unpaired right one.
  bool single = !platform::directory_id(a) && !platform::directory_id(b);
  DiffPrinter printer(json);
  // paired keeps one right list from matching two left lists. Those still unpaired at the end are
  // the added lists.
  std::vector<bool> paired(right.lists.size(), false);
  for (const ListContents& old_list : left.lists) {
    const ListContents* new_list = nullptr;
    for (std::size_t i = 0; i < right.lists.size() && !new_list; ++i) {
      if (paired[i]) continue;
      if (single ||
          platform::name_key(right.lists[i].file.name) == platform::name_key(old_list.file.name)) {
        new_list = &right.lists[i];
        paired[i] = true;
      }
    }
    if (!new_list) {
      printer.list(old_list, false);
      continue;
    }
    std::optional<std::vector<patch::MemberChange>> changes = changes_between(old_list, *new_list);
    // A pair in trouble is skipped, and the remaining lists are still compared.
    if (!changes) {
      trouble = true;
      continue;
    }
    for (const patch::MemberChange& change : *changes) printer.member(*new_list, change);
  }
  for (std::size_t i = 0; i < right.lists.size(); ++i) {
    if (!paired[i]) printer.list(right.lists[i], true);
  }
  // Trouble outranks any difference found, as in diff and cmp.
  if (trouble) return 2;
  return printer.different() ? 1 : 0;
}

}  // namespace bcd::tool
