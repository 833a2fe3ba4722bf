/*
 * Prints bcdpack's usage and version texts from the shared message table. The usage names the
 * program by the title taken from its own path, and the version comes from BCD_VERSION, which the
 * build must define.
 */
#include "pack/pack_usage.h"

#include <string>

#include "common/messages.h"
#include "common/print.h"
#include "path/path_split.h"
#include "platform/process.h"

#ifndef BCD_VERSION
#error "BCD_VERSION: the project's version, set by the build"
#endif

namespace bcd {

void print_pack_usage(std::string_view program_path) {
  std::string title = path_title(program_path, platform::native_text_is_shift_jis());
  print_text(msg::kPackUsage1, {native(title)});
  print_text(msg::kPackUsage2, {native(title)});
  // The lines print in this listed order, not in the order of their message numbers.
  for (std::string_view line :
       {msg::kPackUsage3, msg::kPackUsage4, msg::kPackUsage5, msg::kPackUsage12, msg::kPackUsage6,
        msg::kPackUsage7, msg::kPackUsage8, msg::kPackUsage10, msg::kPackUsage11,
        msg::kPackUsage9}) {
    print_text(line);
  }
}

void print_pack_version() {
  print_text(msg::kPackVersion, {native(BCD_VERSION)});
}

}  // namespace bcd
