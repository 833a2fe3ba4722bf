#include "driver/driver.h"

#include "common/counters.h"
#include "common/messages.h"
#include "common/print.h"
#include "driver/argument.h"
#include "extract/list_convert.h"
#include "extract/list_scan.h"
#include "extract/scan_inputs.h"
#include "platform/process.h"

namespace bcd {
namespace {

// Every input of the scan is known before the first member is written, so
// that no list's members land on what a later list reads.
void scan_for_list_files(const std::string& source_path) {
  std::vector<std::string> names = list_files_in(source_path);
  std::vector<platform::FileId> inputs = scan_inputs(source_path, names);
  for (const std::string& name : names) {
    convert_list_file(source_path, name, inputs);
    count_one(counters().processed_lists);
  }
}

}  // namespace

int run(std::string_view program_path, const std::vector<std::string>& args) {
  print(msg::kBanner1);
  print(msg::kBanner2);
  print(msg::kBanner3);
  if (args.size() != 1 || is_option_like(args[0], platform::slash_starts_option())) {
    print_usage(program_path);
    return 1;
  }
  std::string source_path = clean_argument(args[0], platform::native_text_is_shift_jis());
  print(msg::kPathName, {native(source_path)});
  scan_for_list_files(source_path);
  print(msg::kConversionDone);
  print(msg::kSummary, {counters().processed_lists, counters().created_files});
  return 0;
}

}  // namespace bcd
