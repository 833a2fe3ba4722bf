// `bcdtool extract`: writes the chosen members, each into its archive's
// folder below DIR with the folder part of its name (or, --flat, with the
// last part only, as bcdunpack does).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "extract/archive_reader.h"
#include "extract/member_extract.h"
#include "extract/output_directory.h"
#include "tool/list_walk.h"
#include "tool/output_tree.h"
#include "tool/progress_line.h"
#include "tool/taken_paths.h"

namespace bcd::tool {

enum class Existing { refuse, overwrite, skip };

struct ExtractOptions {
  std::string out_dir = ".";
  Existing existing = Existing::refuse;
  bool flat = false;
  bool quiet = false;
  bool text = false;  // the game's texts written as UTF-8
};

class Extraction final : public WalkAction {
 public:
  // `scan_inputs`: every list file and archive of the run, which no member
  // may replace. `progress`: the line to advance after each member, if any.
  Extraction(const ExtractOptions& options, RunStatus& status,
             std::vector<platform::FileId> scan_inputs, ProgressLine* progress);
  bool needs_archive() const override { return true; }
  void begin_list(const ListContext& list) override;
  void record(const ListContext& list, const ListRecord& record) override;

 private:
  bool target_parts(const ListContext& list, const ListRecord& record);
  // Whether the member's path is its own, already the file of a record
  // with the same bytes (one file, written once), or a clash.
  enum class PathTaken { first, shared, clash };
  // A member's bytes in its archive, read from its record once.
  struct Bytes {
    std::int32_t offset;
    std::int32_t size;
  };
  // Builds the key of the member's path, `parts`, into key_, and where the
  // key of each of its folders below the archive's ends.
  void member_key(std::span<const std::string_view> parts);
  PathTaken take_path(std::string_view name, Bytes bytes);
  struct InTheWay {
    std::uint32_t index;  // of the record
    bool same_file;       // its file is this member's whole path
  };
  std::optional<InTheWay> record_in_the_way(std::uint32_t index);
  void write(const ListContext& list, const ListRecord& record,
             const platform::OutputDirectory& dir, std::string_view file, Bytes bytes,
             const MessageArg& shown);

  const ExtractOptions& options_;
  RunStatus& status_;
  ProgressLine* progress_;
  OutputTree tree_;
  std::string shown_prefix_;  // native: DIR and a separator, unless DIR is "."
  std::string title_;         // Shift_JIS: the list's archive folder
  // The member's path: title_, then its name's parts, which lie in the
  // record. One vector and one string serve every member: no allocation
  // for each.
  std::vector<std::string_view> parts_;
  std::string shown_path_;  // Shift_JIS: parts_ joined as they are shown
  std::optional<ArchiveReader> archive_;
  TextRoom text_room_;  // --text: where members are looked at, kept for the run
  std::vector<platform::FileId> scan_inputs_;
  InputsInUse inputs_;
  // Each list of the run: its name for a message about two records, and the
  // identity of its archive, which tells two lists over one archive.
  struct ListSeen {
    std::string shown;  // native
    std::optional<platform::FileId> archive;
  };
  std::vector<ListSeen> lists_;
  // Each path written to, and each folder of those paths (its index marked
  // with kFolder), with the record that took it: its name, kept in names_
  // (not one string per member), its list and its bytes.
  struct Taker {
    const char* name;
    std::uint32_t name_length;
    std::uint32_t list;
    Bytes bytes;
  };
  TakenPaths taken_;
  KeptItems<Taker> takers_;
  KeptTexts names_;
  // The member's key, built in one buffer for each after the key of the
  // archive's folder, which starts every key of the list and stays. The key
  // of each folder is the start of its files' keys.
  std::string key_;
  std::size_t title_key_length_ = 0;
  std::vector<std::size_t> folder_key_ends_;
  // The keys of the last member's folders, when each was taken for a
  // folder: the next member in the same folder need not take them again,
  // since the first taker of a key never changes.
  std::string folders_taken_;
};

}  // namespace bcd::tool
