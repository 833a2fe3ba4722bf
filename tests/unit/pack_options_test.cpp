/*
 * Table test of parse_pack_arguments, the packer's command-line reader, seen through reading(),
 * which turns its result into one comparable string. The rows fix the parser's rules. Options may
 * come before or after the single folder, and "--" makes the next argument a folder. The last of a
 * repeated option wins, and help or version wins over a folder.
 */
#include "pack/pack_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bcd {
namespace {

// A command line's reading in one line: the command, then for a pack the
// options that differ from the defaults.
std::string reading(const std::vector<std::string>& args) {
  ParsedCommand parsed = parse_pack_arguments(args);
  // Help, version and usage errors carry no options worth showing, so only the command is
  // returned.
  switch (parsed.command) {
    case PackCommand::help:
      return "help";
    case PackCommand::version:
      return "version";
    case PackCommand::usage_error:
      return "usage";
    case PackCommand::pack:
      break;
  }
  const PackOptions& o = parsed.options;
  std::string out = "pack " + o.folder;
  // Each check prints only what differs from the defaults these checks imply: out_dir ".", backup
  // on, no list and every other flag off. For "-f --no-backup ed" this gives "pack ed force
  // no-backup".
  if (o.out_dir != ".") out += " out=" + o.out_dir;
  if (o.list) out += " list=" + *o.list;
  if (o.add) out += " add";
  if (o.force) out += " force";
  if (o.dry_run) out += " dry-run";
  if (!o.backup) out += " no-backup";
  if (o.new_list) out += " new-list";
  if (o.text) out += " text";
  return out;
}

struct ArgsCase {
  std::string name;
  std::vector<std::string> args;
  std::string reading;
};

// A failing case is shown by its name, not as a dump of its bytes.
void PrintTo(const ArgsCase& c, std::ostream* os) {
  *os << c.name;
}

class PackArguments : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(PackArguments, ReadAsMeant) {
  EXPECT_EQ(reading(GetParam().args), GetParam().reading);
}

// A flag given a value, as in "--backup x ed", fails because x then counts as a second folder.
// --add or --text without a list, a missing or empty value, an empty folder, an unknown option and
// a shortened long option such as --back all read as usage.
INSTANTIATE_TEST_SUITE_P(
    Table, PackArguments,
    ::testing::Values(
        ArgsCase{"FolderAlone", {"ed"}, "pack ed"},
        ArgsCase{"Everything",
                 {"-f", "-o", "game", "--list", "g/data.bcl", "--add", "ed"},
                 "pack ed out=game list=g/data.bcl add force"},
        // A replaced file is kept unless the user says otherwise; the old
        // --backup still reads, as the default it now is.
        ArgsCase{"BackupWithForce", {"-f", "--backup", "ed"}, "pack ed force"},
        ArgsCase{"NoBackup", {"-f", "--no-backup", "ed"}, "pack ed force no-backup"},
        ArgsCase{"LastOfBackupAndNoBackupCounts", {"--no-backup", "ed", "--backup"}, "pack ed"},
        ArgsCase{"NoBackupAfterBackup", {"--backup", "--no-backup", "ed"}, "pack ed no-backup"},
        ArgsCase{"NewList", {"ed", "--new-list"}, "pack ed new-list"},
        ArgsCase{"NewListTakesNoValue", {"--new-list", "x", "ed"}, "usage"},
        ArgsCase{"BackupAfterDoubleDashIsTheFolder", {"--", "--backup"}, "pack --backup"},
        ArgsCase{"BackupTakesNoValue", {"--backup", "x", "ed"}, "usage"},
        ArgsCase{"BackupSpelledShort", {"--back", "ed"}, "usage"},
        ArgsCase{"OptionsAfterTheFolder", {"ed", "-l", "x.bcl"}, "pack ed list=x.bcl"},
        ArgsCase{"DoubleDashEndsOptions", {"--", "-f"}, "pack -f"},
        ArgsCase{"DryRunShort", {"-n", "ed"}, "pack ed dry-run"},
        ArgsCase{"DryRunLongAfterTheFolder", {"ed", "--dry-run"}, "pack ed dry-run"},
        ArgsCase{"DryRunAfterDoubleDashIsTheFolder", {"--", "-n"}, "pack -n"},
        ArgsCase{"ValueGluedToItsOption", {"-oout", "ed"}, "pack ed out=out"},
        ArgsCase{"LongOptionWithEquals", {"--list=x.bcl", "ed"}, "pack ed list=x.bcl"},
        ArgsCase{"RepeatedOptionTakesTheLast",
                 {"-o", "a", "-f", "-o", "b", "-f", "ed"},
                 "pack ed out=b force"},
        ArgsCase{"VersionBesideAFolder", {"ed", "--version"}, "version"},
        ArgsCase{"NoArgument", {}, "usage"}, ArgsCase{"TwoFolders", {"a", "b"}, "usage"},
        ArgsCase{"UnknownOption", {"-x", "ed"}, "usage"},
        ArgsCase{"AddNeedsAList", {"--add", "ed"}, "usage"},
        ArgsCase{"TextWithAList", {"--text", "-l", "x.bcl", "ed"}, "pack ed list=x.bcl text"},
        ArgsCase{"TextShort", {"ed", "-t", "-l", "x.bcl"}, "pack ed list=x.bcl text"},
        // Only a template says which members were the game's texts.
        ArgsCase{"TextNeedsAList", {"--text", "ed"}, "usage"},
        ArgsCase{"OptionWithoutItsValue", {"ed", "-o"}, "usage"},
        ArgsCase{"EmptyValue", {"-l", "", "ed"}, "usage"}, ArgsCase{"EmptyFolder", {""}, "usage"},
        ArgsCase{"Help", {"-h"}, "help"}, ArgsCase{"LongHelpWins", {"ed", "--help"}, "help"},
        ArgsCase{"Version", {"--version"}, "version"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace bcd
