// `bcdtool extract`: writes the chosen members, each into its archive's
// folder below DIR with the folder part of its name (or, --flat, with the
// last part only, as bcdunpack does).
#pragma once

#include <optional>
#include <string>

#include "extract/archive_reader.h"
#include "extract/output_directory.h"
#include "tool/list_walk.h"
#include "tool/output_tree.h"
#include "tool/pattern_matcher.h"
#include "tool/progress_line.h"
#include "tool/taken_paths.h"

namespace bcd::tool {

enum class Existing { refuse, overwrite, skip };

struct ExtractOptions {
  std::string out_dir = ".";
  Existing existing = Existing::refuse;
  bool flat = false;
  bool quiet = false;
};

class Extraction final : public WalkAction {
 public:
  // `scan_inputs`: every list file and archive of the run, which no member
  // may replace. `progress`: the line to advance after each member, if any.
  Extraction(const ExtractOptions& options, PatternMatcher& matcher, RunStatus& status,
             std::vector<platform::FileId> scan_inputs, ProgressLine* progress);
  bool needs_archive() const override { return true; }
  void begin_list(const ListContext& list) override;
  void record(const ListContext& list, const ListRecord& record) override;

 private:
  std::optional<std::vector<std::string>> target_parts(const ListContext& list,
                                                       const ListRecord& record);
  bool is_first_for_its_path(const std::vector<std::string>& parts, std::string_view name);
  std::optional<std::uint32_t> record_in_the_way(const std::vector<std::string>& parts,
                                                 std::uint32_t index);
  void write(const platform::OutputDirectory& dir, const std::string& file,
             const ListRecord& record, const MessageArg& shown);

  const ExtractOptions& options_;
  PatternMatcher& matcher_;
  RunStatus& status_;
  ProgressLine* progress_;
  OutputTree tree_;
  std::string shown_prefix_;  // native: DIR and a separator, unless DIR is "."
  std::string title_;         // Shift_JIS: the list's archive folder
  std::optional<ArchiveReader> archive_;
  std::vector<platform::FileId> scan_inputs_;
  InputsInUse inputs_;
  // Each path written to, and each folder of those paths (its index marked
  // with kFolder), with where the name of the record that took it lies in
  // names_ (one string for all, not one per member).
  struct NameAt {
    std::size_t offset;
    std::size_t length;
  };
  TakenPaths taken_;
  std::vector<NameAt> name_at_;
  std::string names_;
};

}  // namespace bcd::tool
