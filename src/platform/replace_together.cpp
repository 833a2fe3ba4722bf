#include "platform/replace_together.h"

#include "platform/file_moves.h"
#include "platform/temp_name.h"

namespace bcd::platform {

// What was done for one file, so that it can be undone.
struct Swap {
  OutputFile* file = nullptr;
  std::string aside;  // the old file's name now; empty while it is in place or none existed
  bool is_backup = false;
  bool placed = false;
};

struct ReplaceTogether {
  static bool move_aside(Swap& swap, bool keep_backup) {
    OutputFile& file = *swap.file;
    const OutputDirectory& dir = *file.dir_;
    if (!name_taken(dir, file.fs_name_)) return true;
    if (keep_backup) {
      std::string backup = file.fs_name_ + ".orig";
      MoveResult moved = move_file(dir, file.fs_name_, backup, false);
      if (moved == MoveResult::moved) {
        swap.aside = std::move(backup);
        swap.is_backup = true;
        return true;
      }
      // Whatever stands at NAME.orig stays, also where the move fails
      // rather than saying the name is taken; a hidden name does instead.
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string hidden = next_temp_name();
      MoveResult moved = move_file(dir, file.fs_name_, hidden, false);
      if (moved == MoveResult::moved) swap.aside = std::move(hidden);
      if (moved != MoveResult::target_exists) return moved == MoveResult::moved;
    }
    return false;
  }

  static bool place(Swap& swap) {
    OutputFile& file = *swap.file;
    swap.placed = move_file(*file.dir_, file.temp_name_, file.fs_name_, false) == MoveResult::moved;
    if (swap.placed) file.open_ = false;
    return swap.placed;
  }

  // The old file back under its name, over the new one if that went in.
  // False when the old file stays where it was moved aside to: then the new
  // one goes all the same, so that no reader takes it for the partner of
  // the other old file.
  static bool put_back(Swap& swap) {
    OutputFile& file = *swap.file;
    const OutputDirectory& dir = *file.dir_;
    if (!swap.aside.empty() &&
        move_file(dir, swap.aside, file.fs_name_, true) == MoveResult::moved) {
      return true;
    }
    if (swap.placed) remove_file(dir, file.fs_name_);
    return swap.aside.empty();
  }

  static void undo(std::vector<Swap>& swaps, ReplaceOutcome& outcome) {
    for (std::size_t i = swaps.size(); i-- > 0;) {
      if (!put_back(swaps[i])) outcome.stranded.push_back({i, swaps[i].aside});
      sync_directory(*swaps[i].file->dir_);
      swaps[i].file->discard();
    }
  }

  static void finish(std::vector<Swap>& swaps, ReplaceOutcome& outcome) {
    for (Swap& swap : swaps) sync_directory(*swap.file->dir_);
    for (Swap& swap : swaps) {
      outcome.backed_up.push_back(swap.is_backup);
      if (!swap.aside.empty() && !swap.is_backup) remove_file(*swap.file->dir_, swap.aside);
    }
    outcome.placed = true;
  }

  static ReplaceOutcome run(std::span<const Replacement> replacements) {
    ReplaceOutcome outcome;
    std::vector<Swap> swaps;
    for (const Replacement& replacement : replacements) {
      swaps.emplace_back().file = replacement.file;
      Swap& swap = swaps.back();
      if (!replacement.file->closed_ || !move_aside(swap, replacement.keep_backup) ||
          !place(swap)) {
        outcome.failed = swaps.size() - 1;
        for (std::size_t i = swaps.size(); i < replacements.size(); ++i) {
          replacements[i].file->discard();
        }
        undo(swaps, outcome);
        return outcome;
      }
    }
    finish(swaps, outcome);
    return outcome;
  }
};

ReplaceOutcome replace_together(std::span<const Replacement> replacements) {
  return ReplaceTogether::run(replacements);
}

}  // namespace bcd::platform
