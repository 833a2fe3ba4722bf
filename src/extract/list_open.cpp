#include "extract/list_open.h"

#include "common/messages.h"
#include "path/path_climb.h"

namespace bcd {

std::optional<platform::InputFile> open_archive(std::string_view source_dir,
                                                std::string_view archive_name) {
  if (climbs_above_start(archive_name)) return std::nullopt;
  return platform::InputFile::open(source_dir, shift_jis(archive_name));
}

InputsInUse inputs_in_use(std::string_view source_dir, const platform::InputFile& list,
                          const platform::InputFile& archive) {
  InputsInUse inputs{platform::directory_id(source_dir), {}};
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
  return false;
}

}  // namespace bcd
