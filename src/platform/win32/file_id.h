// File identities: volume serial number and file index.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/file.h"

namespace bcd::platform::win32 {

std::optional<FileId> id_of_handle(HANDLE handle);

// The identity of what `path` names, without following a link at its end and
// without opening it for reading or writing.
std::optional<FileId> id_of_path(const std::wstring& path);

}  // namespace bcd::platform::win32
