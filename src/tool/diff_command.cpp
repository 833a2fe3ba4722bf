#include "tool/diff_command.h"

#include <array>
#include <nlohmann/json.hpp>

#include "common/messages.h"
#include "common/print.h"
#include "game/game_contents.h"
#include "patch/member_changes.h"
#include "path/member_path.h"
#include "platform/console.h"
#include "platform/name_forms.h"
#include "platform/process.h"

namespace bcd::tool {
namespace {

using Json = nlohmann::ordered_json;
using game::ListContents;
using Digests = std::vector<std::optional<platform::Digest>>;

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
    print("%s", {native(line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n")});
  }

  bool json_;
  bool different_ = false;
};

// The members' digests; nothing, and the trouble reported, when the archive
// cannot be opened or a member lies past its end.
std::optional<Digests> digests_of(const ListContents& list) {
  std::optional<platform::InputFile> archive = game::open_list_archive(list);
  if (!archive) {
    std::string shown = game::shown_archive_path(list.file.source_dir, list.archive_name);
    print_diagnostic(msg::kToolArchiveOpenFailed, {native(list.file.shown), native(shown)});
    return std::nullopt;
  }
  Digests digests = game::member_digests(*archive, list.members);
  if (!game::digests_whole(list, digests)) return std::nullopt;
  return digests;
}

}  // namespace

int run_diff(const std::string& a, const std::string& b, bool json) {
  game::GameContents left = game::read_game_contents(a);
  game::GameContents right = game::read_game_contents(b);
  bool trouble = !left.complete || !right.complete;
  bool single = !platform::directory_id(a) && !platform::directory_id(b);
  DiffPrinter printer(json);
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
    std::optional<Digests> old_digests = digests_of(old_list);
    std::optional<Digests> new_digests = digests_of(*new_list);
    if (!old_digests || !new_digests) {
      trouble = true;
      continue;
    }
    for (const patch::MemberChange& change :
         patch::member_changes(old_list.members, *old_digests, new_list->members, *new_digests)) {
      printer.member(*new_list, change);
    }
  }
  for (std::size_t i = 0; i < right.lists.size(); ++i) {
    if (!paired[i]) printer.list(right.lists[i], true);
  }
  if (trouble) return 2;
  return printer.different() ? 1 : 0;
}

}  // namespace bcd::tool
