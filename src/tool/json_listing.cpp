#include "tool/json_listing.h"

#include <array>
#include <nlohmann/json.hpp>

#include "common/messages.h"
#include "path/member_path.h"
#include "platform/console.h"
#include "platform/name_forms.h"
#include "platform/process.h"
#include "text/game_text.h"

namespace bcd::tool {
namespace {

using Json = nlohmann::ordered_json;

std::string hex(std::string_view bytes) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
  return out;
}

// The text as shown, and `bytes` too where the text does not give them back.
void add_text(Json& object, const std::string& key, std::string shown, std::string_view bytes,
              bool gives_bytes_back) {
  if (!gives_bytes_back) object[key + "_bytes"] = hex(bytes);
  object[key] = std::move(shown);
}

std::string shown(Piece text) {
  return platform::unicode_text(std::array{text});
}

// Whether a Shift_JIS name shown as `shown` (UTF-8, the platform's separator
// between folders) converts back to the list's very bytes. A character the
// code page holds under two codes (0x8790 and 0x81E0 are both U+2252) comes
// back as one of them only; a byte shown as \xNN, or a slash the list wrote
// where the listing shows every separator alike, does not come back at all.
bool gives_back(std::string_view shown, std::string_view shift_jis_bytes) {
  std::string name(shown);
  for (char& c : name) {
    if (c == platform::shown_separator()) c = '\\';
  }
  std::optional<std::string> back = platform::shift_jis_form(name);
  return back && *back == shift_jis_bytes;
}

// Whether the member is text as extract --text takes it: a member that the
// archive holds only in part is not.
bool is_text_member(platform::InputFile& archive, const RecordNumbers& numbers) {
  if (numbers.size <= 0 || static_cast<std::size_t>(numbers.size) > text::kMaxTextSize) {
    return false;
  }
  std::string bytes(static_cast<std::size_t>(numbers.size), '\0');
  return archive.read_at(numbers.offset, {bytes.data(), bytes.size()}) == numbers.size &&
         text::is_game_text(bytes);
}

std::string dumped(const Json& object) {
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void JsonListing::begin_list(const ListContext& list) {
  Json fields;
  std::string list_shown = shown(native(list.shown_list));
  bool list_back = list_shown == list.shown_list;
  add_text(fields, "list", std::move(list_shown), list.shown_list, list_back);
  // The archive's path is shown already; its bytes are the name as the list
  // writes it, after the list's folder.
  std::string archive_name =
      shown(shift_jis(with_separator(list.archive_name, platform::shown_separator())));
  bool archive_back = gives_back(archive_name, list.archive_name) &&
                      shown(native(list.source_dir)) == list.source_dir;
  add_text(fields, "archive", list.shown_archive, list.archive_name, archive_back);
  list_ = dumped(fields);
  list_.pop_back();  // the closing brace: the record's fields follow
}

void JsonListing::record(const ListContext& list, const ListRecord& record) {
  std::optional<RecordNumbers> numbers = readable_numbers(list, record, status_);
  if (!numbers) return;
  Json fields;
  std::string name = shown(shift_jis(shown_name(record)));
  bool name_back = gives_back(name, record.entry_name());
  add_text(fields, "name", std::move(name), record.entry_name(), name_back);
  fields["offset"] = numbers->offset;
  fields["size"] = numbers->size;
  if (text_) fields["text"] = is_text_member(*list.archive, *numbers);
  if (hash_) {
    std::optional<std::string> sha256 = member_sha256(list, record, *numbers, hasher_, status_);
    if (!sha256) return;
    fields["sha256"] = *sha256;
  }
  std::string line = list_ + "," + dumped(fields).substr(1) + "\n";
  print("%s", {native(line)});
  ++status_.records;
  status_.bytes += numbers->size;
}

}  // namespace bcd::tool
