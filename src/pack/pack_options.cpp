#include "pack/pack_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "pack/pack_cli.h"

namespace bcd {

ParsedCommand parse_pack_arguments(const std::vector<std::string>& args) {
  ParsedCommand parsed{PackCommand::pack, {}};
  CLI::App app;
  app.allow_windows_style_options(false);  // "/x" is a path, on Windows too
  app.set_help_flag("-h,--help");
  bool version = false;
  app.add_flag("--version", version);
  add_pack_options(app, parsed.options);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {PackCommand::help, {}};
  } catch (const CLI::ParseError&) {
    // --version beside an error in the rest is still a wrong command line.
    return {};
  }
  if (version) return {PackCommand::version, {}};
  if (!pack_options_complete(parsed.options)) return {};
  return parsed;
}

}  // namespace bcd
