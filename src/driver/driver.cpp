#include "driver/driver.h"

#include "common/counters.h"
#include "common/messages.h"
#include "common/print.h"
#include "driver/argument.h"
#include "extract/list_convert.h"
#include "game/game_folder.h"
#include "platform/process.h"

namespace bcd {
namespace {

// Every input of the scan is known before the first member is written, so
// that no list's members land on what a later list reads.
void scan_for_list_files(const std::string& source_path) {
  game::GameFolder game = game::GameFolder::read(source_path);
  std::vector<platform::FileId> inputs = game.inputs();
  for (const game::GameList& list : game.lists()) {
    convert_list_file(source_path, list.name, inputs);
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
