#include "platform/name_forms.h"

#include <algorithm>

#include "common/sjis.h"
#include "platform/posix/cp932_iconv.h"
#include "platform/posix/fs_name.h"

namespace bcd::platform {

std::optional<std::string> shift_jis_form(std::string_view native_name) {
  // Most names are plain ASCII, which reads the same in both encodings.
  if (std::all_of(native_name.begin(), native_name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(native_name);
  }
  return posix::utf8_to_cp932(native_name);
}

std::string native_form(std::string_view shift_jis_name) {
  return posix::fs_name(shift_jis(shift_jis_name));
}

bool is_shift_jis_text(std::string_view bytes) {
  return sjis::is_well_formed(bytes) &&
         posix::converted(posix::Direction::cp932_to_utf8, bytes).has_value();
}

bool refuses_windows_names() {
  return false;
}

std::string name_key(std::string_view native_name) {
  return std::string(native_name);
}

void append_name_key(std::string& key, std::string_view shift_jis_name) {
  // ASCII reads the same in UTF-8, and only a backslash changes on its way.
  if (std::all_of(shift_jis_name.begin(), shift_jis_name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\\'; })) {
    key += shift_jis_name;
    return;
  }
  key += native_form(shift_jis_name);
}

}  // namespace bcd::platform
