/*
 * Prints what a patch changes, either as message lines or as JSON Lines. show_patch opens the
 * patch and returns 2 when patch_usable rejects it; otherwise it hands the manifest to one of the
 * two printers. Both printers walk the manifest list by list. Each list first gets its edition, or
 * a note that the patch adds it, and then one line per member change. Member names get the
 * platform's shown separator first; they are printed as Shift_JIS in the text lines and converted
 * to UTF-8 for JSON.
 */
#include "patch/patch_show.h"

#include <array>
#include <nlohmann/json.hpp>

#include "common/messages.h"
#include "common/print.h"
#include "patch/patch_apply.h"
#include "patch/patch_file.h"
#include "path/member_path.h"
#include "platform/console.h"
#include "platform/process.h"

namespace bcd::patch {
namespace {

using Json = nlohmann::ordered_json;

std::string number(std::int64_t value) {
  return std::to_string(value);
}

std::string shown_member(const std::string& name) {
  return with_separator(name, platform::shown_separator());
}

std::string utf8(Piece text) {
  return platform::unicode_text(std::array{text});
}

void show_json(const Manifest& manifest) {
  // An indent of -1 keeps each object on one line, as JSON Lines needs. With ensure_ascii off,
  // non-ASCII stays UTF-8, and the replace handler substitutes invalid bytes instead of throwing.
  auto dumped = [](const Json& object) {
    return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  };
  for (const ListChange& list : manifest.lists) {
    std::string list_name = utf8(native(list.name));
    Json edition;
    edition["list"] = list_name;
    // A list the patch adds was made against nothing.
    edition["size"] = list.added ? Json(nullptr) : Json(list.old_size);
    edition["sha256"] = list.added ? Json(nullptr) : Json(platform::hex_digest(list.old_sha256));
    edition["new_size"] = list.new_size;
    edition["new_sha256"] = platform::hex_digest(list.new_sha256);
    print("%s", {native(dumped(edition))});
    for (const MemberChange& change : list.changes) {
      Json line;
      line["list"] = list_name;
      // The name passes through shift_jis and then utf8, so the JSON string holds UTF-8 text
      // rather than the raw Shift_JIS bytes.
      line["name"] = utf8(shift_jis(shown_member(change.name)));
      // Any kind other than changed or added is written as "removed".
      line["change"] = change.kind == ChangeKind::changed ? "changed"
                       : change.kind == ChangeKind::added ? "added"
                                                          : "removed";
      line["old_size"] = change.old_size;
      line["new_size"] = change.new_size;
      print("%s", {native(dumped(line))});
    }
  }
}

}  // namespace

void show_changes(const Manifest& manifest) {
  for (const ListChange& list : manifest.lists) {
    if (list.added) {
      print(msg::kDiffListAdded, {native(list.name)});
    } else {
      print(msg::kPatchEdition, {native(list.name), native(number(list.old_size)),
                                 native(platform::hex_digest(list.old_sha256))});
    }
    for (const MemberChange& change : list.changes) {
      std::string name = shown_member(change.name);
      // The switch has no default: a kind outside these three prints no line.
      switch (change.kind) {
        case ChangeKind::changed:
          print(msg::kPatchShowChanged, {shift_jis(name), native(number(change.old_size)),
                                         native(number(change.new_size))});
          break;
        case ChangeKind::added:
          print(msg::kPatchShowAdded, {shift_jis(name), native(number(change.new_size))});
          break;
        case ChangeKind::removed:
          print(msg::kPatchShowRemoved, {shift_jis(name), native(number(change.old_size))});
          break;
      }
    }
  }
}

int show_patch(const std::string& patch, bool json) {
  OpenedPatch opened = open_patch(patch);
  // Exit status 2 means the patch could not be read whole; patch_usable receives the patch
  // argument so that it can name it in its own messages.
  if (!patch_usable(opened, patch)) return 2;
  if (json) {
    show_json(opened.manifest);
  } else {
    show_changes(opened.manifest);
  }
  return 0;
}

}  // namespace bcd::patch
