// Whether the list file or archive may be written where it is due in DIR.
#pragma once

#include "common/print.h"
#include "platform/file.h"

namespace bcd {

// True when nothing stands at `name` in `dir`, or a regular file that `force`
// lets the pack replace; otherwise says that `shown` exists.
bool target_is_free(const platform::OutputDirectory& dir, Piece name, const MessageArg& shown,
                    bool force);

}  // namespace bcd
