// File identities from what stat reports.
#pragma once

#include <sys/stat.h>

#include <optional>

#include "platform/file.h"

namespace bcd::platform::posix {

inline FileId id_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The identity of an open descriptor.
std::optional<FileId> id_of_fd(int fd);

}  // namespace bcd::platform::posix
