// Writes members back to back into the new archive.
//
// Most members are small: they are read into one buffer and written out a
// buffer at a time. A large member goes through the platform's own copy, in
// the kernel where it can, so memory stays the same whatever its size.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/file.h"

namespace bcd {

enum class CopyOutcome { ok, read_failed, write_failed, size_changed };

class ArchiveWriter {
 public:
  explicit ArchiveWriter(platform::OutputFile& out);

  // Appends the whole of `file`, which must hold exactly `size` bytes.
  CopyOutcome append_file(platform::InputFile& file, std::int64_t size);

  // Appends `size` bytes at `offset` of `file`, which must have them.
  CopyOutcome append_range(platform::InputFile& file, std::int64_t offset, std::int64_t size);

  // Appends bytes made in memory (a text converted back).
  CopyOutcome append_bytes(std::string_view bytes);

  // Writes out what is still buffered.
  bool flush();

 private:
  CopyOutcome buffer_whole_file(platform::InputFile& file, std::int64_t size);
  CopyOutcome copy_large(platform::InputFile& file, std::int64_t offset, std::int64_t size,
                         bool whole_file);
  bool make_room(std::int64_t size);

  platform::OutputFile& out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace bcd
