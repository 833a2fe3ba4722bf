#include "platform/file_view.h"

#include <windows.h>

namespace bcd::platform {

std::optional<FileView> FileView::map(const InputFile& file, std::int64_t offset,
                                      std::int64_t size) {
  static const std::int64_t granularity = [] {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return static_cast<std::int64_t>(info.dwAllocationGranularity);
  }();
  if (granularity <= 0 || offset < 0 || size <= 0) return std::nullopt;
  std::int64_t start = offset - offset % granularity;
  std::int64_t length = size + (offset - start);
  // A view larger than the address space can hold is refused here, not
  // truncated by the cast below.
  if (static_cast<std::uint64_t>(length) > SIZE_MAX) return std::nullopt;
  HANDLE mapping = ::CreateFileMappingW(reinterpret_cast<HANDLE>(file.handle().get()), nullptr,
                                        PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return std::nullopt;
  void* base = ::MapViewOfFile(mapping, FILE_MAP_READ, static_cast<DWORD>(start >> 32),
                               static_cast<DWORD>(start & 0xFFFFFFFF), static_cast<SIZE_T>(length));
  // The view keeps the mapping alive: its own handle is not needed again.
  ::CloseHandle(mapping);
  if (base == nullptr) return std::nullopt;
  return FileView(static_cast<const char*>(base), static_cast<std::size_t>(offset - start),
                  static_cast<std::size_t>(size));
}

void FileView::unmap() {
  if (base_ != nullptr) ::UnmapViewOfFile(base_);
  base_ = nullptr;
}

}  // namespace bcd::platform
