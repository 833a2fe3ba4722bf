// What a run of bcdpack will write, settled before anything is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"

namespace bcd {

// Where a member's bytes come from.
enum class MemberSource {
  folder,    // the file `native_name` in `subfolder` of FOLDER
  original,  // `size` bytes at `source_offset` of the template's archive
  earlier,   // the copy already made for member `earlier`
};

// What -t/--text made of a member's file.
enum class TextForm {
  none,       // packed as it is, if from FOLDER
  kept,       // the UTF-8 form of its original text: the original bytes go in
  converted,  // an edited text: its Shift_JIS form goes in, `size` bytes
};

struct PackMember {
  std::string name;  // Shift_JIS: the file name bcdunpack writes it under
  MemberSource source = MemberSource::folder;
  std::string subfolder;  // native, below FOLDER, joined with '/'; empty: FOLDER itself
  std::string native_name;
  std::int64_t source_offset = 0;
  std::int64_t size = 0;
  std::size_t earlier = 0;
  std::optional<std::size_t> record;  // its record in the template's records; none for a new one
  std::int64_t offset = 0;            // in the new archive, once laid out
  TextForm text = TextForm::none;
};

// What the planner keeps of a template record: its file name, its numbers
// and where its lines lie, so that the list writer copies every other byte
// from the template itself. A name line may be 64 KiB long: the entry name
// is read again from the template for a message (see template_record.h).
struct TemplateRecord {
  // Shift_JIS: the entry name less its directory part, kept only when a
  // folder could hold a file of that name.
  std::string file_name;
  bool file_name_kept = true;
  // Shift_JIS: the entry name's folder part with its last separator
  // ("bg\\"), kept only when a path could hold it.
  std::string folder_part;
  bool folder_part_kept = true;
  bool usable_name = false;     // a single path component
  std::int64_t name_begin = 0;  // the name line's bytes in the template
  std::int64_t name_end = 0;
  std::optional<std::int32_t> offset;  // none: a number bcdunpack would not take
  std::optional<std::int32_t> size;
  std::int64_t offset_begin = 0;   // the offset line's first byte in the template
  std::int64_t offset_ending = 0;  // its line end (CRs and line feed) from here
  std::int64_t size_begin = 0;     // where the size line begins
  std::int64_t size_ending = 0;    // its line end from here
  std::int64_t size_end = 0;       // past the size line
};

// Where a record of another list of the same archive points in the new
// archive.
struct Placement {
  std::int64_t offset = 0;
  std::int64_t size = 0;
};

// A list file of DIR that names the archive the pack replaces: rewritten in
// the same change, every byte kept but its records' numbers.
struct OtherList {
  std::string name;  // native, as spelled in DIR
  std::vector<TemplateRecord> records;
  // Per record; none for one whose numbers name no bytes (bcdunpack refuses
  // it), which keeps its lines as they are.
  std::vector<std::optional<Placement>> placed;
};

// Bytes of the replaced archive that only other lists read, copied once
// after the members.
struct CarriedRange {
  std::int64_t source_offset = 0;
  std::int64_t size = 0;
  std::int64_t offset = 0;  // in the new archive
};

struct PackPlan {
  std::string list_name;                // native: the list file's name in DIR
  std::string archive_name;             // Shift_JIS: the archive-name line, relative to DIR
  std::vector<PackMember> members;      // in list order; new records last
  std::vector<TemplateRecord> records;  // the template's, in its order

  // Template mode: the template, which the new list copies but for the
  // numbers, and the archive it names (open only when some bytes come from it).
  std::optional<platform::InputFile> template_file;
  std::int64_t template_text_end = 0;  // new records go here, before any 0x1A
  std::string line_ending = "\r\n";    // for new lines
  bool text_needs_line_end = false;    // the template's text ends inside a line
  std::optional<platform::InputFile> original;

  // The other lists of the archive being replaced, and what only they read.
  std::vector<OtherList> other_lists;
  std::vector<CarriedRange> carried;
};

// Places the members back to back from offset 0, a shared copy only once.
// The archive's total size.
std::int64_t lay_out(std::vector<PackMember>& members);

}  // namespace bcd
