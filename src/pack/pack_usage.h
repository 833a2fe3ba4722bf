// bcdpack's usage and version texts.
#pragma once

#include <string_view>

namespace bcd {

void print_pack_usage(std::string_view program_path);
void print_pack_version();

}  // namespace bcd
