#include "extract/output_directory.h"

#include "common/messages.h"
#include "common/print.h"
#include "path/path_split.h"

namespace bcd {

// The source directory named by another path (`bcdunpack data` run beside
// data/, whose archive is data.bcd) would have members written over the
// game's own files.
std::optional<platform::OutputDirectory> LazyOutputDirectory::make_checked() const {
  if (!is_single_component(name_)) return std::nullopt;
  std::optional<platform::OutputDirectory> dir = platform::OutputDirectory::make(shift_jis(name_));
  if (dir && inputs_.source_dir && dir->id() == inputs_.source_dir) return std::nullopt;
  return dir;
}

const platform::OutputDirectory* LazyOutputDirectory::get() {
  if (!dir_) dir_ = make_checked();
  if (!dir_) {
    print_diagnostic(msg::kCannotCreateDirectory, {shift_jis(name_)});
    return nullptr;
  }
  return &*dir_;
}

}  // namespace bcd
