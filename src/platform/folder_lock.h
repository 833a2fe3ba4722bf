// A game folder held by the one run that changes it. Two packs (or a pack and
// a recover) in one folder would each take the other's journal for a change
// that a kill stopped, and undo it while it is being made. The lock goes with
// the process: a kill never leaves a folder locked.
#pragma once

#include <string_view>

#include "platform/file.h"

namespace bcd::platform {

enum class LockResult {
  held,       // this run is the folder's only changer until the lock goes
  busy,       // another run holds it
  no_folder,  // nothing to hold: the folder is not there (yet)
};

class FolderLock {
 public:
  // Never waits: a second run is told at once rather than left hanging.
  // A file system without locks is taken as held, as it cannot do better.
  LockResult take(std::string_view path);

 private:
  Handle handle_;
};

}  // namespace bcd::platform
