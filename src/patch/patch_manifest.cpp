#include "patch/patch_manifest.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "common/sjis.h"
#include "path/member_path.h"

namespace bcd::patch {
namespace {

using Json = nlohmann::ordered_json;

std::string hex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> unhex(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = digit(text[i]);
    int low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// Straight into the digest: a manifest holds one for every member.
std::optional<platform::Digest> digest_of(const Json& value) {
  platform::Digest digest{};
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() != digest.size() * 2) return std::nullopt;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    int high = digit(text[2 * i]);
    int low = digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    digest[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return digest;
}

std::optional<std::int64_t> count_of(const Json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  std::int64_t value = found->get<std::int64_t>();
  if (value < 0) return std::nullopt;
  return value;
}

const char* kind_name(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::changed:
      return "changed";
    case ChangeKind::added:
      return "added";
    case ChangeKind::removed:
      return "removed";
  }
  return "";
}

// A malformed manifest: every reader below gives up through it.
struct Malformed {};

const Json& field(const Json& object, const char* key) {
  if (!object.is_object()) throw Malformed{};
  auto found = object.find(key);
  if (found == object.end()) throw Malformed{};
  return *found;
}

std::int64_t count(const Json& object, const char* key) {
  std::optional<std::int64_t> value = count_of(object, key);
  if (!value) throw Malformed{};
  return *value;
}

std::string bytes(const Json& object, const char* key) {
  std::optional<std::string> value = unhex(field(object, key));
  if (!value) throw Malformed{};
  return *value;
}

platform::Digest digest(const Json& object, const char* key) {
  std::optional<platform::Digest> value = digest_of(field(object, key));
  if (!value) throw Malformed{};
  return *value;
}

const Json& array(const Json& object, const char* key) {
  const Json& value = field(object, key);
  if (!value.is_array()) throw Malformed{};
  return value;
}

// A list file lies in the game folder itself: its name is one plain
// component, never a way up or across.
// Nor a device Windows opens in place of a file ("CON" would wait for the
// console), nor dots and blanks Windows reads as "..".
bool plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos &&
         member_path(name).fault == MemberPathFault::none;
}

// The file a name reaches in a game folder, where letter case makes no
// difference (as on Windows, and as apply looks names up everywhere). The
// trail byte of a double-byte character is never a letter.
std::string file_key(std::string_view name) {
  std::string key(name);
  for (std::size_t i = 0; i < key.size(); i += sjis::char_length(key, i)) {
    if (key[i] >= 'A' && key[i] <= 'Z') key[i] = static_cast<char>(key[i] - 'A' + 'a');
  }
  return key;
}

// Each file a patch replaces is named once: two entries for one file would
// replace it twice in one change, and the second would put the first's new
// bytes where the original was kept for undo.
bool each_file_once(const Manifest& manifest) {
  std::set<std::string> files;
  for (const ArchiveChange& archive : manifest.archives) {
    if (!files.insert(file_key(archive.name)).second) return false;
  }
  for (const ListChange& list : manifest.lists) {
    if (!files.insert(file_key(list.name)).second) return false;
  }
  return true;
}

// The bytes an apply writes, summed as it checks the disk for them: a total
// that does not fit would wrap round to a small number and pass that check.
bool total_fits(const Manifest& manifest) {
  std::int64_t total = 0;
  auto add = [&](std::int64_t size) {
    if (size > std::numeric_limits<std::int64_t>::max() - total) return false;
    total += size;
    return true;
  };
  for (const ArchiveChange& archive : manifest.archives) {
    if (!add(archive.new_size)) return false;
  }
  for (const ListChange& list : manifest.lists) {
    if (!add(list.new_size)) return false;
  }
  return true;
}

Manifest decode(const Json& root, std::int64_t data_end) {
  Manifest manifest;
  for (const Json& item : array(root, "blobs")) {
    Blob blob{count(item, "offset"), count(item, "stored"), count(item, "size"),
              digest(item, "sha256")};
    if (blob.offset > data_end || blob.stored > data_end - blob.offset) throw Malformed{};
    manifest.blobs.push_back(blob);
  }
  for (const Json& item : array(root, "archives")) {
    ArchiveChange archive;
    archive.name = bytes(item, "name");
    // A null old size: the archive is new, made of blobs only.
    archive.added = field(item, "old_size").is_null();
    archive.old_size = archive.added ? 0 : count(item, "old_size");
    archive.new_size = count(item, "new_size");
    std::int64_t covered = 0;
    for (const Json& piece_item : array(item, "pieces")) {
      ArchivePiece piece;
      const Json& blob = field(piece_item, "blob");
      piece.from_patch = !blob.is_null();
      piece.source = piece.from_patch ? count(piece_item, "blob") : count(piece_item, "offset");
      piece.size = count(piece_item, "size");
      piece.sha256 = digest(piece_item, "sha256");
      if (piece.from_patch) {
        auto index = static_cast<std::size_t>(piece.source);
        if (index >= manifest.blobs.size() || manifest.blobs[index].size != piece.size) {
          throw Malformed{};
        }
      } else if (piece.source > archive.old_size || piece.size > archive.old_size - piece.source) {
        throw Malformed{};
      }
      if (piece.size > archive.new_size - covered) throw Malformed{};
      covered += piece.size;
      archive.pieces.push_back(piece);
    }
    if (covered != archive.new_size) throw Malformed{};
    manifest.archives.push_back(std::move(archive));
  }
  for (const Json& item : array(root, "lists")) {
    ListChange list;
    list.name = bytes(item, "name");
    list.archive_name = bytes(item, "archive_name");
    if (!plain_file_name(list.name)) throw Malformed{};
    const Json& archive = field(item, "archive");
    if (!archive.is_null()) {
      auto index = static_cast<std::size_t>(count(item, "archive"));
      // The archive it rebuilds is the one the list names, and no other file.
      if (index >= manifest.archives.size() || manifest.archives[index].name != list.archive_name) {
        throw Malformed{};
      }
      list.archive = index;
    }
    // A null old size: the list is new, and so is its archive.
    list.added = field(item, "old_size").is_null();
    if (list.added != (list.archive && manifest.archives[*list.archive].added)) throw Malformed{};
    list.old_size = list.added ? 0 : count(item, "old_size");
    if (!list.added) list.old_sha256 = digest(item, "old_sha256");
    list.new_size = count(item, "new_size");
    list.new_sha256 = digest(item, "new_sha256");
    list.blob = static_cast<std::size_t>(count(item, "blob"));
    if (list.blob >= manifest.blobs.size() || manifest.blobs[list.blob].size != list.new_size) {
      throw Malformed{};
    }
    for (const Json& member_item : array(item, "members")) {
      list.members.push_back({bytes(member_item, "name"), count(member_item, "offset"),
                              count(member_item, "size"), digest(member_item, "sha256")});
    }
    if (list.added && !list.members.empty()) throw Malformed{};
    for (const Json& change_item : array(item, "changes")) {
      MemberChange change;
      const Json& kind = field(change_item, "change");
      if (kind == "changed") {
        change.kind = ChangeKind::changed;
      } else if (kind == "added") {
        change.kind = ChangeKind::added;
      } else if (kind == "removed") {
        change.kind = ChangeKind::removed;
      } else {
        throw Malformed{};
      }
      change.name = bytes(change_item, "name");
      change.old_size = count(change_item, "old_size");
      change.new_size = count(change_item, "new_size");
      list.changes.push_back(std::move(change));
    }
    manifest.lists.push_back(std::move(list));
  }
  if (manifest.lists.empty() || !each_file_once(manifest) || !total_fits(manifest)) {
    throw Malformed{};
  }
  return manifest;
}

}  // namespace

namespace {

// The manifest's text, written straight out: a patch of thousands of
// members would otherwise build a JSON tree of them first. Every string is
// hexadecimal or a fixed word, so nothing needs escaping.
class ManifestText {
 public:
  std::string take() { return std::move(text_); }

  ManifestText& raw(std::string_view text) {
    text_ += text;
    return *this;
  }
  // `"key":`, after a comma unless first in its object.
  ManifestText& key(std::string_view name, bool first = false) {
    if (!first) text_ += ',';
    text_ += '"';
    text_ += name;
    text_ += "\":";
    return *this;
  }
  ManifestText& number(std::int64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
    return *this;
  }
  ManifestText& string(std::string_view text) {
    text_ += '"';
    text_ += text;
    text_ += '"';
    return *this;
  }
  ManifestText& digest(const platform::Digest& value) {
    return string(platform::hex_digest(value));
  }

 private:
  std::string text_;
};

}  // namespace

std::string encode_manifest(const Manifest& manifest) {
  ManifestText out;
  out.raw("{").key("blobs", true).raw("[");
  for (std::size_t i = 0; i < manifest.blobs.size(); ++i) {
    const Blob& blob = manifest.blobs[i];
    out.raw(i == 0 ? "{" : ",{").key("offset", true).number(blob.offset);
    out.key("stored").number(blob.stored).key("size").number(blob.size);
    out.key("sha256").digest(blob.sha256).raw("}");
  }
  out.raw("]").key("archives").raw("[");
  for (std::size_t i = 0; i < manifest.archives.size(); ++i) {
    const ArchiveChange& archive = manifest.archives[i];
    out.raw(i == 0 ? "{" : ",{").key("name", true).string(hex(archive.name)).key("old_size");
    if (archive.added) {
      out.raw("null");
    } else {
      out.number(archive.old_size);
    }
    out.key("new_size").number(archive.new_size).key("pieces").raw("[");
    for (std::size_t k = 0; k < archive.pieces.size(); ++k) {
      const ArchivePiece& piece = archive.pieces[k];
      out.raw(k == 0 ? "{" : ",{").key("blob", true);
      if (piece.from_patch) {
        out.number(piece.source);
      } else {
        out.raw("null").key("offset").number(piece.source);
      }
      out.key("size").number(piece.size).key("sha256").digest(piece.sha256).raw("}");
    }
    out.raw("]}");
  }
  out.raw("]").key("lists").raw("[");
  for (std::size_t i = 0; i < manifest.lists.size(); ++i) {
    const ListChange& list = manifest.lists[i];
    out.raw(i == 0 ? "{" : ",{").key("name", true).string(hex(list.name));
    out.key("archive_name").string(hex(list.archive_name)).key("archive");
    if (list.archive) {
      out.number(static_cast<std::int64_t>(*list.archive));
    } else {
      out.raw("null");
    }
    if (list.added) {
      out.key("old_size").raw("null").key("old_sha256").raw("null");
    } else {
      out.key("old_size").number(list.old_size).key("old_sha256").digest(list.old_sha256);
    }
    out.key("new_size").number(list.new_size).key("new_sha256").digest(list.new_sha256);
    out.key("blob").number(static_cast<std::int64_t>(list.blob)).key("members").raw("[");
    for (std::size_t k = 0; k < list.members.size(); ++k) {
      const MemberState& member = list.members[k];
      out.raw(k == 0 ? "{" : ",{").key("name", true).string(hex(member.name));
      out.key("offset").number(member.offset).key("size").number(member.size);
      out.key("sha256").digest(member.sha256).raw("}");
    }
    out.raw("]").key("changes").raw("[");
    for (std::size_t k = 0; k < list.changes.size(); ++k) {
      const MemberChange& change = list.changes[k];
      out.raw(k == 0 ? "{" : ",{").key("change", true).string(kind_name(change.kind));
      out.key("name").string(hex(change.name)).key("old_size").number(change.old_size);
      out.key("new_size").number(change.new_size).raw("}");
    }
    out.raw("]}");
  }
  out.raw("]}");
  return out.take();
}

std::optional<Manifest> decode_manifest(std::string_view text, std::int64_t data_end) {
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) return std::nullopt;
  try {
    return decode(root, data_end);
  } catch (const Malformed&) {
    return std::nullopt;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace bcd::patch
