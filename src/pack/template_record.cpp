#include "pack/template_record.h"

#include <algorithm>
#include <cstring>

#include "extract/line_reader.h"
#include "path/path_split.h"

namespace bcd {
namespace {

// The longest file name, in Shift_JIS bytes, that a folder can hold: 255
// UTF-16 units on Windows, each at most two bytes; 255 UTF-8 bytes on Linux,
// never fewer than their Shift_JIS form.
constexpr std::size_t kLongestFileName = 510;
// The longest folder part kept for the folder layout: a few folders of the
// longest names; a name past it names no file of any folder that is packed.
constexpr std::size_t kLongestFolderPart = 1024;

// The name line's text as the list reader gave it, from its bytes.
std::string reread_name_line(platform::InputFile& file, const TemplateRecord& record) {
  std::string bytes(static_cast<std::size_t>(record.name_end - record.name_begin), '\0');
  if (file.read_at(record.name_begin, bytes) != static_cast<std::ptrdiff_t>(bytes.size())) {
    return {};
  }
  std::size_t given = 0;
  LineReader lines([&](std::span<char> buffer) {
    std::size_t n = std::min(buffer.size(), bytes.size() - given);
    std::memcpy(buffer.data(), bytes.data() + given, n);
    given += n;
    return static_cast<std::ptrdiff_t>(n);
  });
  std::string line;
  return lines.next(line) ? line : std::string();
}

}  // namespace

TemplateRecord kept_of(const ListRecord& record) {
  const ListLine& offset = record.offset_line;
  const ListLine& size = record.size_line;
  std::string name = record.file_name();
  bool kept = name.size() <= kLongestFileName;
  std::string folder = path_dir(record.entry_name());
  bool folder_kept = folder.size() <= kLongestFolderPart;
  return {kept ? name : std::string(),
          kept,
          folder_kept ? folder : std::string(),
          folder_kept,
          is_single_component(name),
          record.name_line.begin,
          record.name_line.end,
          record.offset(),
          record.size(),
          offset.begin,
          offset.end - static_cast<std::int64_t>(offset.ending.size()),
          size.begin,
          size.end - static_cast<std::int64_t>(size.ending.size()),
          size.end};
}

std::string entry_name(platform::InputFile& template_file, const TemplateRecord& record) {
  ListRecord reread;
  reread.name_line.text = reread_name_line(template_file, record);
  if (reread.name_line.text.empty()) return {};
  return std::string(reread.entry_name());
}

std::string file_name(platform::InputFile& template_file, const TemplateRecord& record) {
  return record.file_name_kept ? record.file_name : path_tail(entry_name(template_file, record));
}

}  // namespace bcd
