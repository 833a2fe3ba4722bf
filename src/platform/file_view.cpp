// What every platform's view does alike: it is moved, and unmapped when it goes.
#include "platform/file_view.h"

#include <utility>

namespace bcd::platform {

FileView::FileView(FileView&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)), lead_(other.lead_), size_(other.size_) {}

FileView& FileView::operator=(FileView&& other) noexcept {
  if (this != &other) {
    unmap();
    base_ = std::exchange(other.base_, nullptr);
    lead_ = other.lead_;
    size_ = other.size_;
  }
  return *this;
}

FileView::~FileView() {
  unmap();
}

}  // namespace bcd::platform
