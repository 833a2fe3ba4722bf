#include "tool/json_listing.h"

#include <array>
#include <nlohmann/json.hpp>

#include "common/messages.h"
#include "platform/console.h"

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

// The text as shown, and `bytes` too where some byte shows as \xNN.
void add_text(Json& object, const std::string& key, std::string shown, std::string_view bytes) {
  if (shown.find("\\x") != std::string::npos) object[key + "_bytes"] = hex(bytes);
  object[key] = std::move(shown);
}

std::string shown(Piece text) {
  return platform::unicode_text(std::array{text});
}

std::string dumped(const Json& object) {
  return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void JsonListing::begin_list(const ListContext& list) {
  Json fields;
  add_text(fields, "list", shown(native(list.shown_list)), list.shown_list);
  // The archive's path is shown already; its bytes are the name as the list writes it.
  add_text(fields, "archive", list.shown_archive, list.archive_name);
  list_ = dumped(fields);
  list_.pop_back();  // the closing brace: the record's fields follow
}

void JsonListing::record(const ListContext& list, const ListRecord& record) {
  if (!record_is_readable(list, record, status_)) return;
  Json fields;
  std::string name = shown_name(record);
  add_text(fields, "name", shown(shift_jis(name)), record.entry_name());
  fields["offset"] = *record.offset();
  fields["size"] = *record.size();
  std::string line = list_ + "," + dumped(fields).substr(1) + "\n";
  print("%s", {native(line)});
  ++status_.records;
  status_.bytes += *record.size();
}

}  // namespace bcd::tool
