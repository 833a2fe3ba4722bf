#include "patch/patch_manifest.h"

#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "common/sjis.h"
#include "path/member_path.h"

namespace bcd::patch {
namespace {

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

// The keys a manifest uses; any other is passed over, as are the values
// under it.
enum class Key : std::uint8_t {
  blobs,
  archives,
  lists,
  offset,
  stored,
  size,
  sha256,
  name,
  old_size,
  new_size,
  pieces,
  blob,
  archive_name,
  archive,
  old_sha256,
  new_sha256,
  members,
  changes,
  change,
  count,
  unknown = count,
};

constexpr std::string_view kKeyNames[] = {
    "blobs",      "archives",   "lists",    "offset",  "stored", "size",         "sha256",
    "name",       "old_size",   "new_size", "pieces",  "blob",   "archive_name", "archive",
    "old_sha256", "new_sha256", "members",  "changes", "change",
};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::count));

Key key_of(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return Key::unknown;
}

// One value of an object, as far as a reader below looks at it: a count is
// an integer from 0 up that fits an int64; `other` any value none of the
// readers takes (a fraction, a negative or boolean, an object...).
struct Field {
  enum class Kind : std::uint8_t { absent, null, count, string, array, other };
  Kind kind = Kind::absent;
  std::int64_t number = 0;
  std::string text;
};

// The fields of one object of the manifest, by key.
class Record {
 public:
  void clear() {
    for (Field& field : fields_) field.kind = Field::Kind::absent;
  }
  Field& operator[](Key key) { return fields_[static_cast<std::size_t>(key)]; }

  const Field& field(Key key) const {
    const Field& value = fields_[static_cast<std::size_t>(key)];
    if (value.kind == Field::Kind::absent) throw Malformed{};
    return value;
  }
  bool is_null(Key key) const { return field(key).kind == Field::Kind::null; }
  std::int64_t count(Key key) const {
    const Field& value = field(key);
    if (value.kind != Field::Kind::count) throw Malformed{};
    return value.number;
  }
  std::string bytes(Key key) const {
    const Field& value = field(key);
    if (value.kind != Field::Kind::string || value.text.size() % 2 != 0) throw Malformed{};
    std::string out;
    out.reserve(value.text.size() / 2);
    for (std::size_t i = 0; i < value.text.size(); i += 2) {
      int high = digit(value.text[i]);
      int low = digit(value.text[i + 1]);
      if (high < 0 || low < 0) throw Malformed{};
      out += static_cast<char>(high * 16 + low);
    }
    return out;
  }
  platform::Digest digest(Key key) const {
    const Field& value = field(key);
    platform::Digest digest{};
    if (value.kind != Field::Kind::string || value.text.size() != digest.size() * 2) {
      throw Malformed{};
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
      int high = digit(value.text[2 * i]);
      int low = digit(value.text[2 * i + 1]);
      if (high < 0 || low < 0) throw Malformed{};
      digest[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return digest;
  }
  // An array the reader has filled as it went.
  void array(Key key) const {
    if (field(key).kind != Field::Kind::array) throw Malformed{};
  }

 private:
  std::array<Field, static_cast<std::size_t>(Key::count)> fields_;
};

// A list file lies in the game folder itself: its name is one plain
// component, never a way up or across.
// Nor a device Windows opens in place of a file ("CON" would wait for the
// console), nor dots and blanks Windows reads as "..".
bool plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos &&
         member_path(name).fault == MemberPathFault::none;
}

// A file name ends at a NUL for the system: "a.bcd\0" would reach a.bcd
// while the patch names another file.
void no_nul(const std::string& name) {
  if (name.find('\0') != std::string::npos) throw Malformed{};
}

// Bytes of a file at `offset`, `size` long: their end must be a number too.
void within_reach(std::int64_t offset, std::int64_t size) {
  if (offset < 0 || size < 0 || size > std::numeric_limits<std::int64_t>::max() - offset)
    throw Malformed{};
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

// The manifest read straight into its structs as the parser walks the
// text: a patch of thousands of members would otherwise first build a JSON
// tree of them. Each object is checked on its own as it closes; what ties
// objects together (indexes, sizes, names) is checked once all are read,
// so the keys may come in any order.
class Reader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit Reader(std::int64_t data_end) : data_end_(data_end) {}

  Manifest take() { return std::move(manifest_); }

  bool null() override { return value(Field::Kind::null); }
  bool boolean(bool) override { return value(Field::Kind::other); }
  bool number_integer(number_integer_t number) override {
    if (number < 0) return value(Field::Kind::other);
    return value(Field::Kind::count, number);
  }
  bool number_unsigned(number_unsigned_t number) override {
    if (number > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return value(Field::Kind::other);
    }
    return value(Field::Kind::count, static_cast<std::int64_t>(number));
  }
  bool number_float(number_float_t, const string_t&) override { return value(Field::Kind::other); }
  bool string(string_t& text) override {
    if (skip_ > 0) return true;
    if (Field* field = field_for_value()) {
      field->kind = Field::Kind::string;
      field->text.swap(text);
      return true;
    }
    // A manifest that is one string and nothing else: no object to be in.
    return !levels_.empty() && in_object();
  }
  bool binary(binary_t&) override { return value(Field::Kind::other); }

  bool start_object(std::size_t) override {
    if (skip_ > 0) return nest();
    if (levels_.empty()) return enter(Level::root);
    // An object where a reader wants a number or a string.
    if (in_object()) return skip_value();
    // The object an array holds is the level after the array's.
    auto element = static_cast<Level>(static_cast<int>(levels_.back()) + 1);
    record(element).clear();
    return enter(element);
  }

  bool start_array(std::size_t) override {
    if (skip_ > 0) return nest();
    // The manifest is one object, and its arrays hold objects only.
    if (levels_.empty() || !in_object()) return false;
    // The arrays the manifest has, each under its key in one kind of object.
    constexpr std::array<std::array<Level, 2>, 6> kArrays = {{
        {Level::root, Level::blobs},
        {Level::root, Level::archives},
        {Level::root, Level::lists},
        {Level::archive, Level::pieces},
        {Level::list, Level::members},
        {Level::list, Level::changes},
    }};
    constexpr std::array<Key, 6> kArrayKeys = {Key::blobs,  Key::archives, Key::lists,
                                               Key::pieces, Key::members,  Key::changes};
    Level array = Level::none;
    for (std::size_t i = 0; i < kArrays.size(); ++i) {
      if (kArrays[i][0] == levels_.back() && kArrayKeys[i] == key_) array = kArrays[i][1];
    }
    if (array == Level::none) return skip_value();
    record(levels_.back())[key_].kind = Field::Kind::array;
    return enter(array);
  }

  bool key(string_t& name) override {
    if (skip_ > 0) return true;
    key_ = key_of(name);
    // A key written twice in one object: which of its values is meant?
    return key_ == Key::unknown || record(levels_.back())[key_].kind == Field::Kind::absent;
  }

  bool end_object() override {
    if (skip_ > 0) return unnest();
    Level level = levels_.back();
    levels_.pop_back();
    try {
      close(level);
    } catch (const Malformed&) {
      return false;
    }
    return true;
  }

  bool end_array() override {
    if (skip_ > 0) return unnest();
    levels_.pop_back();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Each array's objects come right after it.
  enum class Level : std::uint8_t {
    none,
    root,
    blobs,
    blob,
    archives,
    archive,
    pieces,
    piece,
    lists,
    list,
    members,
    member,
    changes,
    change,
  };

  bool in_object() const {
    switch (levels_.back()) {
      case Level::blobs:
      case Level::archives:
      case Level::pieces:
      case Level::lists:
      case Level::members:
      case Level::changes:
        return false;
      default:
        return true;
    }
  }

  // Root, the objects of its arrays, and those of theirs: one record each,
  // filled again for every object of its depth.
  Record& record(Level level) {
    switch (level) {
      case Level::root:
        return records_[0];
      case Level::blob:
      case Level::archive:
      case Level::list:
        return records_[1];
      default:
        return records_[2];
    }
  }

  bool enter(Level level) {
    levels_.push_back(level);
    return true;
  }
  bool nest() {
    ++skip_;
    return true;
  }
  bool unnest() {
    --skip_;
    return true;
  }
  // A value under a key no reader looks at, or of a kind none takes.
  bool skip_value() {
    if (Field* field = field_for_value()) field->kind = Field::Kind::other;
    skip_ = 1;
    return true;
  }

  Field* field_for_value() {
    if (levels_.empty() || !in_object() || key_ == Key::unknown) return nullptr;
    return &record(levels_.back())[key_];
  }

  bool value(Field::Kind kind, std::int64_t number = 0) {
    if (skip_ > 0) return true;
    if (Field* field = field_for_value()) {
      field->kind = kind;
      field->number = number;
      return true;
    }
    // A number or string in an array of objects, or as the whole text.
    return !levels_.empty() && in_object();
  }

  void close(Level level) {
    const Record& item = record(level);
    switch (level) {
      case Level::root:
        item.array(Key::blobs);
        item.array(Key::archives);
        item.array(Key::lists);
        break;
      case Level::blob: {
        Blob blob{item.count(Key::offset), item.count(Key::stored), item.count(Key::size),
                  item.digest(Key::sha256)};
        if (blob.offset > data_end_ || blob.stored > data_end_ - blob.offset) throw Malformed{};
        manifest_.blobs.push_back(blob);
        break;
      }
      case Level::piece: {
        ArchivePiece piece;
        piece.from_patch = !item.is_null(Key::blob);
        piece.source = item.count(piece.from_patch ? Key::blob : Key::offset);
        piece.size = item.count(Key::size);
        if (!piece.from_patch) within_reach(piece.source, piece.size);
        piece.sha256 = item.digest(Key::sha256);
        archive_.pieces.push_back(piece);
        break;
      }
      case Level::archive:
        archive_.name = item.bytes(Key::name);
        no_nul(archive_.name);
        // A null old size: the archive is new, made of blobs only.
        archive_.added = item.is_null(Key::old_size);
        archive_.old_size = archive_.added ? 0 : item.count(Key::old_size);
        archive_.new_size = item.count(Key::new_size);
        item.array(Key::pieces);
        manifest_.archives.push_back(std::move(archive_));
        archive_ = {};
        break;
      case Level::member:
        list_.members.push_back({item.bytes(Key::name), item.count(Key::offset),
                                 item.count(Key::size), item.digest(Key::sha256)});
        within_reach(list_.members.back().offset, list_.members.back().size);
        break;
      case Level::change: {
        MemberChange change;
        const Field& kind = item.field(Key::change);
        if (kind.kind != Field::Kind::string) throw Malformed{};
        if (kind.text == "changed") {
          change.kind = ChangeKind::changed;
        } else if (kind.text == "added") {
          change.kind = ChangeKind::added;
        } else if (kind.text == "removed") {
          change.kind = ChangeKind::removed;
        } else {
          throw Malformed{};
        }
        change.name = item.bytes(Key::name);
        change.old_size = item.count(Key::old_size);
        change.new_size = item.count(Key::new_size);
        list_.changes.push_back(std::move(change));
        break;
      }
      case Level::list:
        list_.name = item.bytes(Key::name);
        list_.archive_name = item.bytes(Key::archive_name);
        no_nul(list_.archive_name);
        if (!plain_file_name(list_.name)) throw Malformed{};
        if (!item.is_null(Key::archive)) {
          list_.archive = static_cast<std::size_t>(item.count(Key::archive));
        }
        // A null old size: the list is new, and so is its archive.
        list_.added = item.is_null(Key::old_size);
        list_.old_size = list_.added ? 0 : item.count(Key::old_size);
        if (!list_.added) list_.old_sha256 = item.digest(Key::old_sha256);
        list_.new_size = item.count(Key::new_size);
        list_.new_sha256 = item.digest(Key::new_sha256);
        list_.blob = static_cast<std::size_t>(item.count(Key::blob));
        item.array(Key::members);
        item.array(Key::changes);
        if (list_.added && !list_.members.empty()) throw Malformed{};
        manifest_.lists.push_back(std::move(list_));
        list_ = {};
        break;
      default:
        break;
    }
  }

  std::int64_t data_end_;
  Manifest manifest_;
  ArchiveChange archive_;  // the one being read, until it closes
  ListChange list_;
  std::array<Record, 3> records_;
  std::vector<Level> levels_;
  Key key_ = Key::unknown;
  int skip_ = 0;  // the depth inside a value passed over
};

// What ties the objects together, once all are read.
void check_links(const Manifest& manifest) {
  for (const ArchiveChange& archive : manifest.archives) {
    std::int64_t covered = 0;
    for (const ArchivePiece& piece : archive.pieces) {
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
    }
    if (covered != archive.new_size) throw Malformed{};
  }
  for (const ListChange& list : manifest.lists) {
    if (list.archive) {
      // The archive it rebuilds is the one the list names, and no other file.
      if (*list.archive >= manifest.archives.size() ||
          manifest.archives[*list.archive].name != list.archive_name) {
        throw Malformed{};
      }
    }
    if (list.added != (list.archive && manifest.archives[*list.archive].added)) throw Malformed{};
    if (list.blob >= manifest.blobs.size() || manifest.blobs[list.blob].size != list.new_size) {
      throw Malformed{};
    }
  }
  if (manifest.lists.empty() || !each_file_once(manifest) || !total_fits(manifest)) {
    throw Malformed{};
  }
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
  Reader reader(data_end);
  if (!nlohmann::json::sax_parse(text, &reader)) return std::nullopt;
  try {
    Manifest manifest = reader.take();
    check_links(manifest);
    return manifest;
  } catch (const Malformed&) {
    return std::nullopt;
  }
}

}  // namespace bcd::patch
