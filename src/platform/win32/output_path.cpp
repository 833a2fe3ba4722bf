/*
 * Joins an output directory's UTF-8 name and a file name with a backslash in UTF-16, then lets
 * system_path choose the form handed to the W functions.
 */
#include "platform/win32/output_path.h"

#include "platform/win32/wide_path.h"
#include "platform/win32/wide_text.h"

namespace bcd::platform::win32 {

std::wstring output_path(const OutputDirectory& dir, std::string_view name) {
  std::wstring path = wide_from_utf8(dir.fs_name()).value_or(std::wstring());
  path += L'\\';
  path += wide_from_utf8(name).value_or(std::wstring());
  return system_path(path);
}

}  // namespace bcd::platform::win32
