#include "tool/output_tree.h"

#include <algorithm>

#include "common/messages.h"
#include "common/print.h"
#include "platform/folder.h"
#include "platform/name_forms.h"
#include "platform/system_error.h"
#include "tool/run_language.h"

namespace bcd::tool {
namespace {

// Each open folder holds a handle: neither a tree of many folders nor a
// member name of a thousand levels may run the process out of them.
constexpr std::size_t kMaxOpenFolders = 32;

}  // namespace

void add_to_key(std::string& key, std::string_view part) {
  platform::append_name_key(key, part);
  key += '/';
}

const platform::OutputDirectory* OutputTree::root() {
  if (root_) return &*root_;
  if (root_failed_) return nullptr;
  if (platform::make_folder_path(root_path_)) root_ = platform::OutputDirectory::open(root_path_);
  if (!root_) {
    std::string reason = reason_text(platform::last_system_error());
    print_diagnostic(msg::kToolOutFolderFailed, {native(root_path_), native(reason)});
    root_failed_ = true;
    return nullptr;
  }
  return &*root_;
}

const platform::OutputDirectory* OutputTree::folder(
    std::span<const std::string_view> parts, const std::optional<platform::FileId>& source_dir) {
  if (last_ && std::equal(parts.begin(), parts.end(), last_parts_.begin(), last_parts_.end())) {
    return last_;
  }
  last_ = nullptr;
  if (open_.size() >= kMaxOpenFolders) open_.clear();
  const platform::OutputDirectory* parent = root();
  std::string key;
  for (std::string_view part : parts) {
    if (!parent) return nullptr;
    add_to_key(key, part);
    auto found = open_.find(key);
    if (found != open_.end()) {
      parent = &found->second;
      continue;
    }
    std::optional<platform::OutputDirectory> made =
        platform::OutputDirectory::make_inside(*parent, shift_jis(part));
    if (!made) {
      if (const platform::OutputDirectory* kept = release_all_but(parent)) {
        parent = kept;
        made = platform::OutputDirectory::make_inside(*parent, shift_jis(part));
      }
    }
    if (!made) failure_ = platform::last_system_error();
    if (made && source_dir && made->id() == source_dir) failure_ = platform::name_taken_error();
    if (!made || (source_dir && made->id() == source_dir)) {
      // What this path opened is of no use now; released, it leaves the
      // members after it handles to write with, should the process have run
      // out of them here.
      open_.clear();
      deep_.reset();
      return nullptr;
    }
    if (open_.size() < kMaxOpenFolders) {
      parent = &open_.emplace(key, std::move(*made)).first->second;
    } else {
      // The cache is full: the folder above is no longer needed once this
      // one is open, so a deep name holds two handles at most.
      deep_ = std::move(made);
      parent = &*deep_;
    }
  }
  last_parts_.assign(parts.begin(), parts.end());
  last_ = parent;
  return parent;
}

const platform::OutputDirectory* OutputTree::release_all_but(
    const platform::OutputDirectory* keep) {
  platform::OutputDirectory* held_keep = deep_ && &*deep_ == keep ? &*deep_ : nullptr;
  for (auto& [key, dir] : open_) {
    if (&dir == keep) held_keep = &dir;
  }
  std::size_t held = open_.size() + (deep_ ? 1 : 0);
  if (held == (held_keep ? 1U : 0U)) return nullptr;
  std::optional<platform::OutputDirectory> kept;
  if (held_keep) kept.emplace(std::move(*held_keep));
  open_.clear();
  deep_ = std::move(kept);
  const platform::OutputDirectory* now = deep_ ? &*deep_ : keep;
  last_ = last_ == keep ? now : nullptr;
  return now;
}

}  // namespace bcd::tool
