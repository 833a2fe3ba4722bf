// The folders `bcdtool extract` writes into: DIR, made with its parents when
// the first member is written, and below it each archive's folder and the
// folder parts of member names, made as needed. A folder that is the game
// directory itself, or a link in the way, is never written into.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/system_error.h"

namespace bcd::tool {

// Adds one part (Shift_JIS) to a path's key, so that the keys of its
// folders come on the way. Two paths with equal keys name one file here:
// letter case makes no difference on Windows.
void add_to_key(std::string& key, std::string_view part);

class OutputTree {
 public:
  explicit OutputTree(std::string root) : root_path_(std::move(root)) {}

  // The folder below DIR named by `parts` (Shift_JIS), made where missing.
  // Null when it cannot be made or opened, or is `source_dir`.
  const platform::OutputDirectory* folder(std::span<const std::string_view> parts,
                                          const std::optional<platform::FileId>& source_dir);

  // Whether DIR itself could not be made (the failure is reported once).
  bool root_failed() const { return root_failed_; }

  // Why the last folder() gave none: taken where it failed, before the
  // clean-up after it could change the system's last error.
  platform::SystemError failure() const { return failure_; }

  // Closes every folder the tree holds open but `keep` (one it gave) and
  // gives `keep` back where it now lies; null when none was closed. A folder
  // or a file that could not be made may have met the limit of open handles:
  // it is tried once more with those handles free.
  const platform::OutputDirectory* release_all_but(const platform::OutputDirectory* keep);

 private:
  const platform::OutputDirectory* root();

  std::string root_path_;
  std::optional<platform::OutputDirectory> root_;
  bool root_failed_ = false;
  platform::SystemError failure_;
  // Open folders by their key; a member's folder is mostly the one before.
  std::map<std::string, platform::OutputDirectory> open_;
  // The deepest folder of the last path, when the cache had no room for it.
  std::optional<platform::OutputDirectory> deep_;
  std::vector<std::string> last_parts_;
  const platform::OutputDirectory* last_ = nullptr;
};

}  // namespace bcd::tool
