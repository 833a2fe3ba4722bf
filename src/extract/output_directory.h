// The output directory of one list file, made when its first member is
// written: a list without records leaves no directory behind.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"

namespace bcd {

// What a list file's conversion reads, and so must never write to.
struct InputsInUse {
  std::optional<platform::FileId> source_dir;
  std::vector<platform::FileId> files;  // the list file and its archive
};

class LazyOutputDirectory {
 public:
  LazyOutputDirectory(std::string name, InputsInUse inputs)
      : name_(std::move(name)), inputs_(std::move(inputs)) {}

  const std::string& name() const { return name_; }  // Shift_JIS

  // The directory, made and opened on first use. Null when it cannot be
  // made, or when it is the source directory itself; the failure has been
  // reported then.
  const platform::OutputDirectory* get();

  // The files a member may never replace.
  std::span<const platform::FileId> files_in_use() const { return inputs_.files; }

 private:
  std::optional<platform::OutputDirectory> make_checked() const;

  std::string name_;
  InputsInUse inputs_;
  std::optional<platform::OutputDirectory> dir_;
};

}  // namespace bcd
