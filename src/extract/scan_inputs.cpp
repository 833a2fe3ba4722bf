/*
 * Collects the identities of every file a scan reads, so that no member written by one list lands
 * on another list's input. scan_inputs opens each list file in turn and records its identity. It
 * then reads only the list's head to learn the archive name, opens that archive through
 * open_archive and records it too. A list or archive that cannot be opened, identified or read
 * adds nothing and leaves the scan going.
 */
#include "extract/scan_inputs.h"

#include "extract/list_reader.h"
#include "path/path_climb.h"

namespace bcd {
namespace {

void add_id(const platform::InputFile& file, std::vector<platform::FileId>& ids) {
  // A file whose identity cannot be had is skipped, not counted.
  if (std::optional<platform::FileId> id = file.id()) ids.push_back(*id);
}

// Only the head is read: the archive-name line is all that is needed.
void add_list_and_archive(std::string_view source_dir, const std::string& list_name,
                          std::vector<platform::FileId>& ids) {
  std::optional<platform::InputFile> list_file =
      platform::InputFile::open(source_dir, native(list_name));
  if (!list_file) return;
  add_id(*list_file, ids);
  // The reader pulls its bytes through this lambda, which holds `list_file` by reference, so the
  // file must outlive `list`.
  ListReader list([&list_file](std::span<char> buffer) { return list_file->read(buffer); });
  // A list whose head cannot be read still leaves its own identity in `ids`.
  if (!list.read_head()) return;
  if (std::optional<platform::InputFile> archive = open_archive(source_dir, list.archive_name())) {
    add_id(*archive, ids);
  }
}

}  // namespace

std::optional<platform::InputFile> open_archive(std::string_view source_dir,
                                                std::string_view archive_name) {
  // Checked before anything is opened, so a name that climbs out never reaches the file system.
  if (climbs_above_start(archive_name)) return std::nullopt;
  return platform::InputFile::open(source_dir, shift_jis(archive_name));
}

std::vector<platform::FileId> scan_inputs(std::string_view source_dir,
                                          const std::vector<std::string>& list_names) {
  std::vector<platform::FileId> ids;
  for (const std::string& name : list_names) add_list_and_archive(source_dir, name, ids);
  return ids;
}

}  // namespace bcd
