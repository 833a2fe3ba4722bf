// The change journal read back: what a pack wrote comes back whole, and a
// journal that is torn, edited, or names anything outside its folder or not
// made by a change is refused, so recovery never acts on it.
#include "game/change_journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bcd::game {
namespace {

// Builds the valid journal every test starts from: one archive in folder "data" with both stamps
// and hidden aside and temp names, and one top-level list with no old file, kept as a ".orig"
// backup.
ChangeJournal two_files() {
  ChangeJournal journal;
  // The journal's folder is a plain number, and 476 checks that it comes back as such.
  journal.folder = 77;
  journal.entries.push_back({{"data"},
                             "b.bcd",
                             ".bcdold-0123456789ab",
                             ".bcdnew-0123456789ab",
                             platform::FileStamp{10, 7},
                             platform::FileStamp{11, 7},
                             false});
  // The name is bytes, not text; it must come back byte for byte at 483.
  journal.entries.push_back({{},
                             "\x83Q\x81[\x83\x80 b.bcl",
                             "\x83Q\x81[\x83\x80 b.bcl.orig",
                             ".bcdnew-ba9876543210",
                             std::nullopt,
                             platform::FileStamp{12, 53},
                             true});
  return journal;
}

// Each field read back is checked against what two_files wrote, including the absent old_file.
TEST(ChangeJournal, ComesBackAsWritten) {
  std::optional<ChangeJournal> read = decode_journal(encode_journal(two_files()));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->entries.size(), 2u);
  EXPECT_EQ(read->folder, 77u);
  const JournalEntry& archive = read->entries[0];
  EXPECT_EQ(archive.folder, std::vector<std::string>{"data"});
  EXPECT_EQ(archive.name, "b.bcd");
  EXPECT_EQ(archive.old_file, (platform::FileStamp{10, 7}));
  const JournalEntry& list = read->entries[1];
  EXPECT_TRUE(list.folder.empty());
  EXPECT_EQ(list.name, "\x83Q\x81[\x83\x80 b.bcl");
  EXPECT_FALSE(list.old_file);
  EXPECT_EQ(list.new_file, (platform::FileStamp{12, 53}));
  EXPECT_TRUE(list.backup);
}

// For a journal of N bytes this makes N truncated tries, from empty up to one byte short, and N
// single-bit flips, one at each byte. Every one must be refused.
TEST(ChangeJournal, TornAnywhereIsRefused) {
  std::string text = encode_journal(two_files());
  for (std::size_t length = 0; length < text.size(); ++length) {
    EXPECT_FALSE(decode_journal(text.substr(0, length))) << length;
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string edited = text;
    // XOR with 0x01 changes every byte to a different value, so no try leaves the text as it was.
    edited[at] = static_cast<char>(edited[at] ^ 0x01);
    EXPECT_FALSE(decode_journal(edited)) << at;
  }
}

// Each case is written with a whole checksum: only the names refuse it.
TEST(ChangeJournal, NamesOutsideTheFolderOrNotOfAChangeAreRefused) {
  // Each edit touches only entries[0], the "data/b.bcd" archive entry.
  const struct {
    const char* name;
    std::function<void(JournalEntry&)> edit;
  } cases[] = {
      {"folder up", [](JournalEntry& e) { e.folder = {".."}; }},
      {"folder up, deeper",
       [](JournalEntry& e) {
         e.folder = {"data", ".."};
       }},
      {"folder absolute", [](JournalEntry& e) { e.folder = {"/etc"}; }},
      {"folder empty part",
       [](JournalEntry& e) {
         e.folder = {"data", ""};
       }},
      {"folder drive", [](JournalEntry& e) { e.folder = {"C:"}; }},
      {"name up", [](JournalEntry& e) { e.name = ".."; }},
      {"name with a slash", [](JournalEntry& e) { e.name = "../b.bcd"; }},
      {"name with a backslash", [](JournalEntry& e) { e.name = "..\\b.bcd"; }},
      {"name the journal", [](JournalEntry& e) { e.name = ".bcdjournal"; }},
      {"aside any file", [](JournalEntry& e) { e.aside = "save.dat"; }},
      {"aside up", [](JournalEntry& e) { e.aside = ".bcdold-/../x"; }},
      {"backup of another file",
       [](JournalEntry& e) {
         // A ".orig" backup must carry its own entry's name: "a.bcd.orig" beside "b.bcd" is
         // refused.
         e.backup = true;
         e.aside = "a.bcd.orig";
       }},
      {"patch backup of another file",
       [](JournalEntry& e) {
         e.backup = true;
         // The patch backup's shape is right but its name is another file's.
         e.aside = ".a.bcd.0123456789ab.bcdundo";
       }},
      {"patch backup with a tag not of hex digits",
       [](JournalEntry& e) {
         e.backup = true;
         e.aside = ".b.bcd.0123456789xy.bcdundo";
       }},
      {"patch backup with a short tag",
       [](JournalEntry& e) {
         e.backup = true;
         // The tag has 4 digits where 561 shows 12.
         e.aside = ".b.bcd.0123.bcdundo";
       }},
      {"temp any file", [](JournalEntry& e) { e.temp = "save.dat"; }},
      {"temp is the name", [](JournalEntry& e) { e.temp = e.name; }},
  };
  // Each case starts from a fresh two_files(), so one edit never carries into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeJournal journal = two_files();
    c.edit(journal.entries[0]);
    EXPECT_FALSE(decode_journal(encode_journal(journal)));
  }
}

// A patch's apply keeps the old file under the patch's hidden name, which
// stays once the change is done: the journal names it as a backup.
TEST(ChangeJournal, PatchBackupComesBack) {
  ChangeJournal journal = two_files();
  journal.entries[0].backup = true;
  // patch_backup_name puts a dot before the name and joins name, tag and "bcdundo" with dots, as
  // pinned at 561.
  journal.entries[0].aside = patch_backup_name("b.bcd", "0123456789ab");
  EXPECT_EQ(journal.entries[0].aside, ".b.bcd.0123456789ab.bcdundo");
  std::optional<ChangeJournal> read = decode_journal(encode_journal(journal));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->entries[0].backup);
  EXPECT_EQ(read->entries[0].aside, ".b.bcd.0123456789ab.bcdundo");
}

// A name with no room for ".orig" keeps its backup under the hidden name:
// that backup comes back too.
TEST(ChangeJournal, HiddenBackupComesBack) {
  ChangeJournal journal = two_files();
  // Setting backup while aside keeps its ".bcdold-" name is accepted; the hidden name counts as a
  // backup too.
  journal.entries[0].backup = true;
  std::optional<ChangeJournal> read = decode_journal(encode_journal(journal));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->entries[0].backup);
  EXPECT_EQ(read->entries[0].aside, ".bcdold-0123456789ab");
}

// A second entry for the same folder and name is refused, even with its own fresh tags.
TEST(ChangeJournal, TwoEntriesForOneFileAreRefused) {
  ChangeJournal journal = two_files();
  journal.entries.push_back(journal.entries[0]);
  journal.entries.back().aside = ".bcdold-ffffffffffff";
  journal.entries.back().temp = ".bcdnew-ffffffffffff";
  EXPECT_FALSE(decode_journal(encode_journal(journal)));
  journal.entries.pop_back();
  // A journal with no entries and no folders is refused; compare 627, where one made folder alone
  // is enough.
  journal.entries.clear();
  EXPECT_FALSE(decode_journal(encode_journal(journal)));
}

// A patch's apply makes the folders its new archive needs, and its undo
// removes the files it added and empties those folders: the journal names
// them, and a way out of the game in any of them refuses it.
ChangeJournal with_folders() {
  // Builds a journal that names two nested made folders and one removal. The removal has an old
  // file and an aside but no temp, since nothing new replaces it.
  ChangeJournal journal = two_files();
  journal.made_folders = {{"bonus"}, {"bonus", "sub"}};
  JournalEntry removal;
  removal.folder = {"bonus", "sub"};
  removal.name = "extra.bcd";
  removal.aside = ".bcdold-00112233aabb";
  removal.old_file = platform::FileStamp{20, 9};
  removal.removal = true;
  journal.entries.push_back(removal);
  return journal;
}

TEST(ChangeJournal, FoldersAndRemovalsComeBackAndHostileOnesAreRefused) {
  std::optional<ChangeJournal> read = decode_journal(encode_journal(with_folders()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->made_folders, with_folders().made_folders);
  ASSERT_EQ(read->entries.size(), 3u);
  EXPECT_TRUE(read->entries[2].removal);
  // A removal writes no new file, so its temp comes back empty.
  EXPECT_TRUE(read->entries[2].temp.empty());
  EXPECT_EQ(read->entries[2].old_file, (platform::FileStamp{20, 9}));
  EXPECT_FALSE(read->entries[0].removal);

  ChangeJournal emptied = with_folders();
  // The swap leaves made_folders empty and the same two folders as emptied ones; both lists must
  // round-trip.
  std::swap(emptied.made_folders, emptied.emptied_folders);
  read = decode_journal(encode_journal(emptied));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->emptied_folders, emptied.emptied_folders);
  EXPECT_TRUE(read->made_folders.empty());

  // Before its first file, a journal names only the folders made so far.
  ChangeJournal only_made;
  // A journal written before any file names only its folder number and what it has made so far.
  only_made.folder = 5;
  only_made.made_folders = {{"bonus"}};
  EXPECT_TRUE(decode_journal(encode_journal(only_made)));

  const struct {
    const char* name;
    std::function<void(ChangeJournal&)> edit;
  } cases[] = {
      {"made up", [](ChangeJournal& j) { j.made_folders = {{".."}}; }},
      {"made deeper up",
       [](ChangeJournal& j) {
         j.made_folders = {{"bonus", ".."}};
       }},
      {"made absolute", [](ChangeJournal& j) { j.made_folders = {{"/tmp"}}; }},
      {"made drive", [](ChangeJournal& j) { j.made_folders = {{"C:"}}; }},
      {"made backslash", [](ChangeJournal& j) { j.made_folders = {{"..\\x"}}; }},
      {"made the game itself", [](ChangeJournal& j) { j.made_folders = {{}}; }},
      {"emptied up", [](ChangeJournal& j) { j.emptied_folders = {{".."}}; }},
      {"emptied, no file",
       [](ChangeJournal& j) {
         // Emptied folders with no entries are refused, though made folders alone pass at 627.
         j.entries.clear();
         j.made_folders.clear();
         j.emptied_folders = {{"bonus"}};
       }},
      {"removal of nothing", [](ChangeJournal& j) { j.entries[2].old_file.reset(); }},
      {"removal kept as a backup",
       [](ChangeJournal& j) {
         // A removed file may not be kept as a ".orig" backup.
         j.entries[2].backup = true;
         j.entries[2].aside = "extra.bcd.orig";
       }},
      {"removal aside any file", [](ChangeJournal& j) { j.entries[2].aside = "save.dat"; }},
  };
  // As at 547, each hostile edit is applied to a fresh with_folders() journal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeJournal journal = with_folders();
    c.edit(journal);
    EXPECT_FALSE(decode_journal(encode_journal(journal)));
  }
}

}  // namespace
}  // namespace bcd::game
