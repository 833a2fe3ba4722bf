// bcdpack from its command line to its exit status.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_options.h"

namespace bcd {

// Packs as `options` say: 0 after a pack, 2 when it was refused or failed
// (reported, ending with the note that nothing was made).
int pack_and_report(const PackOptions& options);

// 0 after a pack, the help or the version; 1 after the usage text for a
// wrong command line; 2 when the pack was refused or failed.
int run_pack(std::string_view program_path, const std::vector<std::string>& args);

}  // namespace bcd
