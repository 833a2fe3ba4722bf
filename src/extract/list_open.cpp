/*
 * Gathers the files a run must not write over and reports why a list's reading stopped.
 */
#include "extract/list_open.h"

#include "common/messages.h"

namespace bcd {

InputsInUse inputs_in_use(std::string_view source_dir, const platform::InputFile& list,
                          const platform::InputFile& archive,
                          std::span<const platform::FileId> scan_inputs) {
  // The scan's inputs come first; the list and archive are added only when the platform yields an
  // id for them.
  InputsInUse inputs{platform::directory_id(source_dir), {scan_inputs.begin(), scan_inputs.end()}};
  for (const platform::InputFile* file : {&list, &archive}) {
    if (std::optional<platform::FileId> id = file->id()) inputs.files.push_back(*id);
  }
  return inputs;
}

bool ended_cleanly(const ListReader& list, const MessageArg& list_path) {
  switch (list.stop()) {
    case ListReader::Stop::none:
      return true;
    case ListReader::Stop::read_failed:
      print_diagnostic(msg::kReadFailed, {list_path});
      return false;
    case ListReader::Stop::line_too_long:
      print_diagnostic(msg::kLineTooLong, {list_path});
      return false;
  }
  // Reached only for a value outside the three cases.
  return false;
}

}  // namespace bcd
