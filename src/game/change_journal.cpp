/*
 * Encodes, decodes, reads, writes and removes the journal of a change to a game folder. The text
 * is the magic line, a "folder" line with the folder's index, "made" and "gone" lines, then one
 * "file" line per entry with every name in hex. An "end" line carrying the checksum of all that
 * comes before closes it. decode_journal rejects text that is torn, oversized or out of order, or
 * that names anything but plain names, and read_journal also requires the index to be this
 * folder's. write_journal places the text by rename, and remove_journal deletes it and flushes the
 * folder.
 */
#include "game/change_journal.h"

#include <array>
#include <charconv>
#include <set>
#include <utility>

#include "platform/temp_name.h"

namespace bcd::game {
namespace {

// decode_journal accepts no other first line, so a change of format needs a new magic.
constexpr std::string_view kMagic = "bcd change journal 1";
// A change replaces a few files; anything larger is not a journal of ours.
constexpr std::size_t kLargestJournal = 64 * 1024;
// A separate cap for entries, for made folders and for emptied folders, applied while decoding.
constexpr std::size_t kMostEntries = 256;

// Catches a torn or edited journal; not a defence against a forger, which
// the checks on every name and the folder's index are.
std::uint64_t checksum(std::string_view text) {
  // Each byte is xored in, then the hash is multiplied, so both the bytes and their order change
  // the result; decode_journal compares it with the number on the "end" line.
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string hex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  // The empty string becomes "-" so that every field is a nonempty word; unhex rejects empty text.
  // Otherwise two digits per byte, e.g. "AB" gives "4142".
  if (bytes.empty()) return "-";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Only lowercase is accepted, matching hex's output: "4A" is rejected.
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> unhex(std::string_view text) {
  if (text == "-") return std::string();
  // Odd length would leave half a byte; "-" was taken as empty just above.
  if (text.empty() || text.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // For example "41" gives 4 * 16 + 1 = 65, the byte 'A'.
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

template <typename Number>
std::optional<Number> number(std::string_view text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first non-digit, so requiring it to reach the end rejects "12x"; an
  // empty field is rejected too.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// One name inside one folder: never a way up, across or out.
bool plain_name(std::string_view name) {
  // The explicit length 4 puts the NUL byte into the set; a plain literal would end before it.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

// A backup name that a change of ours keeps: NAME.orig, a patch's, or a
// hidden one where NAME.orig is too long for the file system.
bool backup_name_of(std::string_view name, std::string_view aside) {
  // NAME.orig or any hidden aside name is accepted at once; only a patch's backup needs the checks
  // below.
  if (aside == std::string(name) + ".orig" || aside.starts_with(platform::kAsidePrefix))
    return true;
  constexpr std::size_t kTag = 12;
  std::string_view suffix = ".bcdundo";
  // patch_backup_name gives "." NAME "." TAG ".bcdundo", so the tag starts after a dot, the name
  // and a dot. For "a.dat" the tag is at 7 and the whole must be 7 + 12 + 8 = 27 bytes.
  std::size_t tag_at = 1 + name.size() + 1;
  if (aside.size() != tag_at + kTag + suffix.size()) return false;
  std::string_view tag = aside.substr(tag_at, kTag);
  bool hex_tag = tag.find_first_not_of("0123456789abcdef") == std::string_view::npos;
  // Rebuilding the name also checks the leading dot and the separators, not only the length and
  // the tag.
  return hex_tag && aside == patch_backup_name(name, tag);
}

std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  while (!line.empty()) {
    // Two spaces in a row give an empty field, which unhex and number then reject.
    std::size_t space = line.find(' ');
    out.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return out;
}

std::string folder_text(const std::vector<std::string>& folder) {
  std::string joined;
  for (const std::string& part : folder) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

std::optional<std::vector<std::string>> folder_parts(std::string_view joined) {
  std::vector<std::string> parts;
  while (!joined.empty()) {
    std::size_t slash = joined.find('/');
    std::string_view part = joined.substr(0, slash);
    if (!plain_name(part)) return std::nullopt;
    parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    joined.remove_prefix(slash + 1);
    // A trailing slash, as in "a/", would hide an empty last part, so it is refused; empty text
    // gives no parts, the journal's folder itself.
    if (joined.empty()) return std::nullopt;
  }
  return parts;
}

std::string stamp_text(const std::optional<platform::FileStamp>& stamp) {
  // Two words, so that an entry line always has ten fields whether or not a stamp is known.
  if (!stamp) return "- -";
  return std::to_string(stamp->index) + " " + std::to_string(stamp->size);
}

std::optional<platform::FileStamp> stamp_from(std::string_view index, std::string_view size) {
  std::optional<std::uint64_t> i = number<std::uint64_t>(index);
  std::optional<std::int64_t> s = number<std::int64_t>(size);
  // A negative size is not a file's.
  if (!i || !s || *s < 0) return std::nullopt;
  return platform::FileStamp{*i, *s};
}

// "file FOLDER NAME ASIDE TEMP OLD-INDEX OLD-SIZE NEW-INDEX NEW-SIZE BACKUP",
// names in hex.
std::optional<JournalEntry> entry_from(std::string_view line) {
  std::vector<std::string_view> f = fields(line);
  // Exactly ten fields; for example, a name holding a space cannot occur because names are hex.
  if (f.size() != 10 || f[0] != "file") return std::nullopt;
  JournalEntry entry;
  std::optional<std::string> folder = unhex(f[1]), name = unhex(f[2]), aside = unhex(f[3]),
                             temp = unhex(f[4]);
  if (!folder || !name || !aside || !temp) return std::nullopt;
  std::optional<std::vector<std::string>> parts = folder_parts(*folder);
  if (!parts || !plain_name(*name) || !plain_name(*aside) ||
      (!temp->empty() && !plain_name(*temp))) {
    return std::nullopt;
  }
  entry.folder = std::move(*parts);
  entry.name = std::move(*name);
  entry.aside = std::move(*aside);
  entry.temp = std::move(*temp);
  // Both "-" means nothing stood at the name; one "-" beside a number fails in stamp_from.
  if (f[5] != "-" || f[6] != "-") {
    entry.old_file = stamp_from(f[5], f[6]);
    if (!entry.old_file) return std::nullopt;
  }
  // A removal is marked by an empty temp and "- -" as its new stamp.
  entry.removal = entry.temp.empty() && f[7] == "-" && f[8] == "-";
  std::optional<platform::FileStamp> made = stamp_from(f[7], f[8]);
  if ((!made && !entry.removal) || (f[9] != "0" && f[9] != "1")) return std::nullopt;
  if (made) entry.new_file = *made;
  entry.backup = f[9] == "1";
  // A removal's undo needs an old file, and a removal keeps no backup.
  if (entry.removal && (entry.backup || !entry.old_file)) return std::nullopt;
  // Only names a change of ours makes: the old file kept as NAME.orig or
  // under a hidden aside name, the new one under a hidden temporary name.
  bool aside_ok = entry.backup ? backup_name_of(entry.name, entry.aside)
                               : entry.aside.starts_with(platform::kAsidePrefix);
  bool temp_ok = entry.removal || entry.temp.starts_with(platform::kTempPrefix);
  // An entry may not name the journal itself or a hidden aside or temporary name, which the steps
  // would otherwise remove or replace.
  if (!aside_ok || !temp_ok || entry.name == kJournalName ||
      entry.name.starts_with(platform::kAsidePrefix) ||
      entry.name.starts_with(platform::kTempPrefix)) {
    return std::nullopt;
  }
  return entry;
}

// No two entries may name one file: the steps for one would undo the other's.
bool names_distinct(const ChangeJournal& journal) {
  // Pairs of folder and name, covering asides and temps as well, so that one entry's aside cannot
  // be another's name.
  std::set<std::pair<std::string, std::string>> seen;
  for (const JournalEntry& entry : journal.entries) {
    std::string folder = folder_text(entry.folder);
    for (const std::string* name : {&entry.name, &entry.aside, &entry.temp}) {
      if (name->empty()) continue;  // a removal's temp
      if (!seen.emplace(folder, *name).second) return false;
    }
  }
  return true;
}

}  // namespace

std::string folder_word(const std::vector<std::string>& folder) {
  // The journal's own folder, with no parts, becomes "-".
  return hex(folder_text(folder));
}

std::optional<std::vector<std::string>> folder_of_word(std::string_view word) {
  std::optional<std::string> joined = unhex(word);
  std::optional<std::vector<std::string>> parts;
  if (joined) parts = folder_parts(*joined);
  // An empty path is refused: "made" and "gone" must name a folder below the journal's.
  if (!parts || parts->empty()) return std::nullopt;
  return parts;
}

std::string patch_backup_name(std::string_view name, std::string_view tag) {
  return "." + std::string(name) + "." + std::string(tag) + ".bcdundo";
}

std::string encode_journal(const ChangeJournal& journal) {
  std::string body = std::string(kMagic) + "\nfolder " + std::to_string(journal.folder) + "\n";
  for (const std::vector<std::string>& made : journal.made_folders) {
    body += "made " + folder_word(made) + "\n";
  }
  for (const std::vector<std::string>& emptied : journal.emptied_folders) {
    body += "gone " + folder_word(emptied) + "\n";
  }
  for (const JournalEntry& entry : journal.entries) {
    body += "file " + hex(folder_text(entry.folder)) + " " + hex(entry.name) + " " +
            hex(entry.aside) + " " + hex(entry.temp) + " " + stamp_text(entry.old_file) + " " +
            (entry.removal ? std::string("- -") : stamp_text(entry.new_file)) + " " +
            (entry.backup ? "1" : "0") + "\n";
  }
  // The checksum covers every byte before the "end" line, newlines included.
  return body + "end " + std::to_string(checksum(body)) + "\n";
}

std::optional<ChangeJournal> decode_journal(std::string_view text) {
  if (text.size() > kLargestJournal || !text.ends_with('\n')) return std::nullopt;
  // The search starts before the final newline and so finds the newline that ends the body. For
  // "X\nend 5\n" it finds 1, giving the body "X\n" and the last line "end 5".
  std::size_t end_line = text.rfind('\n', text.size() - 2);
  if (end_line == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(0, end_line + 1);
  std::string_view last = text.substr(end_line + 1, text.size() - end_line - 2);
  // An unparsable number is an empty optional and never equals the checksum.
  if (!last.starts_with("end ") || number<std::uint64_t>(last.substr(4)) != checksum(body)) {
    return std::nullopt;
  }
  ChangeJournal journal;
  std::size_t line_number = 0;
  while (!body.empty()) {
    std::size_t newline = body.find('\n');
    std::string_view line = body.substr(0, newline);
    // A newline is always found: the body ends with one.
    body.remove_prefix(newline + 1);
    if (line_number++ == 0) {
      if (line != kMagic) return std::nullopt;
    } else if (line.starts_with("folder ") && line_number == 2) {
      std::optional<std::uint64_t> folder = number<std::uint64_t>(line.substr(7));
      if (!folder) return std::nullopt;
      journal.folder = *folder;
    } else if ((line.starts_with("made ") || line.starts_with("gone ")) && line_number >= 3 &&
               journal.entries.empty()) {
      std::optional<std::vector<std::string>> parts = folder_of_word(line.substr(5));
      auto& folders = line.starts_with("made ") ? journal.made_folders : journal.emptied_folders;
      if (!parts || folders.size() == kMostEntries) return std::nullopt;
      folders.push_back(std::move(*parts));
    } else {
      std::optional<JournalEntry> entry = entry_from(line);
      if (!entry || journal.entries.size() == kMostEntries || line_number < 3) return std::nullopt;
      journal.entries.push_back(std::move(*entry));
    }
  }
  // A journal must name a file or a made folder, and emptied folders make sense only beside
  // entries.
  if ((journal.entries.empty() && journal.made_folders.empty()) || !names_distinct(journal) ||
      (!journal.emptied_folders.empty() && journal.entries.empty())) {
    return std::nullopt;
  }
  return journal;
}

FoundJournal read_journal(const platform::OutputDirectory& folder) {
  FoundJournal found;
  // No journal at all is "none"; every failure after this point is "unreadable".
  if (!platform::name_taken(folder, std::string(kJournalName))) return found;
  found.state = JournalState::unreadable;
  std::optional<platform::InputFile> file =
      platform::InputFile::open_listed(folder.fs_name(), kJournalName);
  if (!file) return found;
  std::string text;
  std::array<char, 4096> buffer;
  for (;;) {
    std::ptrdiff_t got = file->read(buffer);
    if (got < 0) return found;
    if (got == 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(got));
    // Reading stops once the limit is passed, so an oversized file is never read whole.
    if (text.size() > kLargestJournal) return found;
  }
  std::optional<ChangeJournal> journal = decode_journal(text);
  // A journal whose index is not this folder's, such as one copied in, counts as unreadable.
  if (!journal || journal->folder != platform::folder_index(folder)) return found;
  found.state = JournalState::present;
  found.journal = std::move(*journal);
  return found;
}

bool journal_present(std::string_view path) {
  std::optional<platform::OutputDirectory> folder = platform::OutputDirectory::open(path);
  // Presence by name only; the journal is not opened or checked.
  return folder && platform::name_taken(*folder, std::string(kJournalName));
}

bool write_journal(const platform::OutputDirectory& folder, const ChangeJournal& journal,
                   bool over_own) {
  std::optional<platform::OutputFile> file =
      platform::OutputFile::create_replacement(folder, native(kJournalName));
  if (!file) return false;
  std::string text = encode_journal(journal);
  if (!file->write(text) || !file->finish()) return false;
  // A failed move discards the temporary file; only a moved file is marked placed.
  if (platform::move_file(folder, file->temp_name(), std::string(kJournalName), over_own) !=
      platform::MoveResult::moved) {
    file->discard();
    return false;
  }
  file->mark_placed();
  platform::sync_directory(folder);
  return true;
}

bool remove_journal(const platform::OutputDirectory& folder) {
  // The folder is flushed even when removal fails.
  bool removed = platform::remove_file(folder, std::string(kJournalName));
  platform::sync_directory(folder);
  return removed;
}

}  // namespace bcd::game
