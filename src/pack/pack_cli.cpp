/*
 * Defines the pack command line on a CLI11 app and checks what parsing alone leaves open.
 * add_pack_options binds each option to a field of the caller's PackOptions, so parsing fills that
 * struct in place. pack_options_complete is then asked of the filled options: it refuses an empty
 * value and refuses --add or --text given without a list.
 */
#include "pack/pack_cli.h"

#include <CLI/CLI.hpp>

namespace bcd {

void add_pack_options(CLI::App& app, PackOptions& options) {
  // A repeated option takes its last value, as bcdpack always did.
  auto last = CLI::MultiOptionPolicy::TakeLast;
  app.add_flag("-f", options.force, "Replace an existing list file and archive")
      ->multi_option_policy(last);
  app.add_option("-o,--out", options.out_dir, "Write into DIR (default: the current directory)")
      ->type_name("DIR")
      ->multi_option_policy(last);
  app.add_option("-l,--list", options.list, "Pack after the game's list file LIST.bcl")
      ->type_name("LIST.bcl")
      ->multi_option_policy(last);
  app.add_flag("--add", options.add, "With --list: files no record names become new records")
      ->multi_option_policy(last);
  // The `!` makes --no-backup set backup to false; of --backup and --no-backup, the last one given
  // decides.
  app.add_flag("--backup,!--no-backup", options.backup,
               "Keep a replaced file as NAME.orig (the default); --no-backup keeps none")
      ->multi_option_policy(last);
  app.add_flag("--new-list", options.new_list,
               "Without --list: replace a list even when its records' names are lost")
      ->multi_option_policy(last);
  app.add_flag("-t,--text", options.text,
               "With --list: a UTF-8 file of one of the game's Shift_JIS texts goes back to "
               "Shift_JIS")
      ->multi_option_policy(last);
  app.add_flag("-n,--dry-run", options.dry_run,
               "Check and show what the pack would do, and write nothing")
      ->multi_option_policy(last);
  app.add_option("FOLDER", options.folder, "The folder of files to pack");
}

bool pack_options_complete(const PackOptions& options) {
  // An absent list is not an empty value; only a list given as an empty string is.
  bool empty_value =
      options.folder.empty() || options.out_dir.empty() || (options.list && options.list->empty());
  // Only the template tells which members were the game's texts.
  return !empty_value && (!options.add || options.list) && (!options.text || options.list);
}

}  // namespace bcd
