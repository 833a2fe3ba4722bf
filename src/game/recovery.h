// What a run does about a change to a game folder that was stopped half-way
// (a kill, a power cut): its journal is found first, and the whole change
// finished (when every new file had taken its name) or undone, before the
// run touches anything else.
#pragma once

#include <string_view>

namespace bcd::game {

enum class Recovery {
  nothing,     // no journal
  finished,    // the interrupted change is done now
  undone,      // the old files are all back
  unreadable,  // a journal torn, of another folder, or naming what it may not: left alone
  unsettled,   // a file of the change could not be put right; the journal stays
  no_folder,
  busy,  // another run is changing the folder: nothing is touched
};

// Settles the change whose journal is in the game folder `path` (native),
// and says so in one line (but for `nothing`).
Recovery settle_interrupted_change(std::string_view path);

// `bcdtool recover`: the above (unless another run holds the folder), then the new files that a
// killed run left half-written (hidden ".bcdnew-" files) in the folder and the folders right below
// it go, one line each; "nothing to do" when there was nothing. Old files kept aside are only ever
// removed by a journal that names them.
Recovery recover_folder(std::string_view path);

// Whether the result lets a run go on into the folder.
inline bool settled(Recovery result) {
  return result == Recovery::nothing || result == Recovery::finished || result == Recovery::undone;
}

}  // namespace bcd::game
