// What every platform's OutputFile does alike: it is discarded unless it was
// committed, also when it is replaced or goes out of scope.
#include <utility>

#include "platform/file.h"

namespace bcd::platform {

OutputFile::OutputFile(OutputFile&& other) noexcept
    : handle_(std::move(other.handle_)),
      dir_(other.dir_),
      fs_name_(std::move(other.fs_name_)),
      temp_name_(std::move(other.temp_name_)),
      durable_(other.durable_),
      open_(std::exchange(other.open_, false)),
      closed_(other.closed_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    discard();
    handle_ = std::move(other.handle_);
    dir_ = other.dir_;
    fs_name_ = std::move(other.fs_name_);
    temp_name_ = std::move(other.temp_name_);
    durable_ = other.durable_;
    open_ = std::exchange(other.open_, false);
    closed_ = other.closed_;
  }
  return *this;
}

OutputFile::~OutputFile() {
  discard();
}

bool OutputFile::finish() {
  if (!open_ || closed_) return false;
  if (!close_flushed()) {
    discard();
    return false;
  }
  closed_ = true;
  return true;
}

}  // namespace bcd::platform
