/*
 * Prints the usage text: a first line naming the program by the title of the path it was run by,
 * then six fixed lines.
 */
#include "common/messages.h"
#include "common/print.h"
#include "driver/driver.h"
#include "path/path_split.h"
#include "platform/process.h"

namespace bcd {

void print_usage(std::string_view program_path) {
  std::string title = path_title(program_path, platform::native_text_is_shift_jis());
  print(msg::kUsage1, {native(title)});
  for (std::string_view line :
       {msg::kUsage2, msg::kUsage3, msg::kUsage4, msg::kUsage5, msg::kUsage6, msg::kUsage7}) {
    print(line);
  }
}

}  // namespace bcd
