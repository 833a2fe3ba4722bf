#include "pack/pack_options.h"

#include <string_view>

namespace bcd {
namespace {

ParsedCommand usage_error() {
  return {};
}

}  // namespace

ParsedCommand parse_pack_arguments(const std::vector<std::string>& args) {
  ParsedCommand parsed{PackCommand::pack, {}};
  PackOptions& options = parsed.options;
  std::optional<std::string> folder;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    bool takes_value = arg == "-o" || arg == "-l" || arg == "--list";
    if (!options_ended && takes_value) {
      if (i + 1 == args.size()) return usage_error();
      std::string& target = arg == "-o" ? options.out_dir : options.list.emplace();
      target = args[++i];
      if (target.empty()) return usage_error();
    } else if (!options_ended && arg == "-f") {
      options.force = true;
    } else if (!options_ended && (arg == "-n" || arg == "--dry-run")) {
      options.dry_run = true;
    } else if (!options_ended && arg == "--add") {
      options.add = true;
    } else if (!options_ended && arg == "--backup") {
      options.backup = true;
    } else if (!options_ended && (arg == "-h" || arg == "--help")) {
      return {PackCommand::help, {}};
    } else if (!options_ended && arg == "--version") {
      return {PackCommand::version, {}};
    } else if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
      return usage_error();
    } else if (folder || arg.empty()) {
      return usage_error();
    } else {
      folder = std::string(arg);
    }
  }
  if (!folder || (options.add && !options.list)) return usage_error();
  options.folder = std::move(*folder);
  return parsed;
}

}  // namespace bcd
