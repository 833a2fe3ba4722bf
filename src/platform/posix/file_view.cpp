/*
 * Maps a byte range of an input file read-only into memory. mmap needs a page-aligned file offset,
 * so the view starts at the page boundary below the offset and remembers how many leading bytes to
 * skip.
 */
#include "platform/file_view.h"

#include <sys/mman.h>
#include <unistd.h>

namespace bcd::platform {

std::optional<FileView> FileView::map(const InputFile& file, std::int64_t offset,
                                      std::int64_t size) {
  static const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0 || offset < 0 || size <= 0) return std::nullopt;
  // With a page of 4096 and an offset of 5000, the start is 4096 and lead is 904, so length is
  // size + 904.
  std::int64_t start = offset - offset % page;
  auto lead = static_cast<std::size_t>(offset - start);
  auto length = static_cast<std::size_t>(size) + lead;
  void* base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, static_cast<int>(file.handle().get()),
                      static_cast<off_t>(start));
  if (base == MAP_FAILED) return std::nullopt;
  return FileView(static_cast<const char*>(base), lead, static_cast<std::size_t>(size));
}

void FileView::unmap() {
  // The whole mapped length, leading bytes included, is unmapped. Setting base_ to null makes a
  // second call do nothing.
  if (base_ != nullptr) ::munmap(const_cast<char*>(base_), lead_ + size_);
  base_ = nullptr;
}

}  // namespace bcd::platform
