// `bcdtool extract`: writes the chosen members, each into its archive's
// folder below DIR with the folder part of its name (or, --flat, with the
// last part only, as bcdunpack does).
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "extract/archive_reader.h"
#include "extract/output_directory.h"
#include "tool/list_walk.h"
#include "tool/output_tree.h"
#include "tool/pattern_matcher.h"
#include "tool/progress_line.h"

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
  // `progress`: the line to advance after each member, if any.
  Extraction(const ExtractOptions& options, PatternMatcher& matcher, RunStatus& status,
             ProgressLine* progress);
  bool needs_archive() const override { return true; }
  void begin_list(const ListContext& list) override;
  void record(const ListContext& list, const ListRecord& record) override;

 private:
  std::optional<std::vector<std::string>> target_parts(const ListContext& list,
                                                       const ListRecord& record);
  bool is_first_for_its_path(const std::vector<std::string>& parts, const std::string& name);
  bool may_write(const platform::OutputDirectory& dir, const std::string& file,
                 const MessageArg& shown);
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
  InputsInUse inputs_;
  // Each path written so far, by its key, with its first record's name.
  std::unordered_map<std::string, std::string> written_;
};

}  // namespace bcd::tool
