// Part of a file mapped into memory, read-only: looked at in place, with no
// read and no copy of its own. A file that cannot be mapped (a platform or a
// file system without mappings, too little address space) gives no view, and
// the caller reads it instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/file.h"

namespace bcd::platform {

class FileView {
 public:
  // `size` bytes (more than 0) at `offset` of `file`, which must hold them.
  static std::optional<FileView> map(const InputFile& file, std::int64_t offset, std::int64_t size);

  FileView(FileView&& other) noexcept;
  FileView& operator=(FileView&& other) noexcept;
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;
  ~FileView();

  std::string_view bytes() const { return {base_ + lead_, size_}; }

 private:
  FileView(const char* base, std::size_t lead, std::size_t size)
      : base_(base), lead_(lead), size_(size) {}
  void unmap();

  const char* base_ = nullptr;  // where the mapping starts, at a boundary the platform sets
  std::size_t lead_ = 0;        // the bytes before `offset` that the boundary brings in
  std::size_t size_ = 0;
};

}  // namespace bcd::platform
