#include "pack/pack_targets.h"

#include "common/messages.h"
#include "platform/folder.h"

namespace bcd {

bool target_is_free(const platform::OutputDirectory& dir, Piece name, const MessageArg& shown,
                    bool force) {
  platform::EntryKind kind = platform::kind_of(dir, name);
  if (kind == platform::EntryKind::missing || (kind == platform::EntryKind::regular && force)) {
    return true;
  }
  print_diagnostic(msg::kAlreadyExists, {shown});
  return false;
}

}  // namespace bcd
