// Where the list file and archive go in DIR, and whether they may be written
// there. A dry run and a real run ask the same function, so that a plan
// shown with status 0 is one the real run carries out.
#pragma once

#include <optional>
#include <string>

#include "common/print.h"
#include "pack/pack_options.h"
#include "pack/pack_plan.h"
#include "platform/file.h"

namespace bcd {

struct PackTargets {
  std::optional<platform::OutputDirectory> out;
  // None while the archive's folder is still to be made.
  std::optional<platform::OutputDirectory> archive_dir;
  // Native, as spelled in DIR: the list, the archive's folder (empty: DIR
  // itself) and the archive in that folder.
  std::string list;
  std::string folder;
  std::string file;
};

// Every check on the targets, in one order, after saying what is wrong.
// Nothing is made: a missing archive folder is the real run's to make.
std::optional<PackTargets> check_targets(const PackOptions& options, const PackPlan& plan);

// True when nothing stands at `name` in `dir`, or a regular file that `force`
// lets the pack replace; otherwise says why `shown` stays.
bool target_is_free(const platform::OutputDirectory& dir, Piece name, const MessageArg& shown,
                    bool force);

}  // namespace bcd
