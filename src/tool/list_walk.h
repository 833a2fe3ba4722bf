// The one walk of bcdtool: over each PATH's list files, in the order
// bcdunpack reads them, and over each list's records. A command is an action
// that the walk calls for each list and each record; opening, reading and
// every failure of the lists themselves are handled here, once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/print.h"
#include "extract/list_reader.h"
#include "game/list_files.h"
#include "game/member_hash.h"
#include "path/member_path.h"
#include "platform/file.h"
#include "tool/pattern_matcher.h"
#include "tool/run_status.h"

namespace bcd::tool {

// One list file being walked.
struct ListContext {
  std::string source_dir;     // native: the game directory the list lies in
  std::string shown_list;     // native: the list file as the user named it
  std::string archive_name;   // Shift_JIS, as the list writes it
  std::string shown_archive;  // native: the archive beside the list, as shown
  const platform::InputFile* list_file = nullptr;
  platform::InputFile* archive = nullptr;  // when the action asked for it
  // The archive read ahead: members hashed in its order cost no read each.
  platform::ForwardReader* archive_reader = nullptr;

  MessageArg list_arg() const { return native(shown_list); }
};

class WalkAction {
 public:
  virtual ~WalkAction() = default;
  // Whether the records need the archive: then a list whose archive cannot be
  // opened is a failure and its records are not walked.
  virtual bool needs_archive() const = 0;
  virtual void begin_list(const ListContext& list) = 0;
  virtual void record(const ListContext& list, const ListRecord& record) = 0;
};

// The list files of a PATH (game/list_files.h).
using game::list_files_of;
using game::ListFile;

// The list files of every PATH and the archives they name: what a run
// reads, and so never writes to.
std::vector<platform::FileId> inputs_of(const std::vector<std::string>& paths);

// Walks every PATH (a game directory or one list file) with `action`, over
// the records `matcher` wants. Ctrl+C and its kin end the run between
// members, as bcdunpack's do.
void walk(const std::vector<std::string>& paths, WalkAction& action, PatternMatcher& matcher,
          RunStatus& status);

// A record's name as bcdtool shows it: its folder part with this platform's
// separator.
std::string shown_name(const ListRecord& record);

// A record's offset and size, read once: every action needs them.
struct RecordNumbers {
  std::int32_t offset;
  std::int32_t size;
};

// The record's numbers; nothing, and the record reported, when a number is
// invalid or the name gives no file, as bcdunpack would refuse it.
std::optional<RecordNumbers> readable_numbers(const ListContext& list, const ListRecord& record,
                                              RunStatus& status);

// The record's SHA-256 read from the list's archive; nothing, and the
// record reported, when its bytes lie past the archive's end.
std::optional<std::string> member_sha256(const ListContext& list, const ListRecord& record,
                                         const RecordNumbers& numbers, game::RangeHasher& hasher,
                                         RunStatus& status);

// Whether Windows refuses one of the `parts` of a path (path/windows_names.h).
bool windows_refuses(std::span<const std::string_view> parts);

// Appends the parts of the record's name below its archive's folder to
// `parts`, as views into the record; false, and the name reported, when
// they lead out of it or hold an empty or device part, or, on Windows, a
// part that Windows refuses.
bool path_inside_folder(const ListContext& list, const ListRecord& record, RunStatus& status,
                        std::vector<std::string_view>& parts);

}  // namespace bcd::tool
