/*
 * Builds the picture of a game folder from the head of each list file: the list's file identity,
 * the archive name it declares and that archive's identity. read_head is the one reader behind
 * both GameFolder::read and list_and_archive_ids, so a folder scan and a lone list record the same
 * facts. The identities then let lists_of_archive group the lists that share an archive, and let
 * inputs collect the files a run must not overwrite.
 */
#include "game/game_folder.h"

#include "extract/archive_open.h"
#include "extract/list_reader.h"
#include "extract/list_scan.h"

namespace bcd::game {
namespace {

// Only the head is read: the archive-name line is all that is needed.
GameList read_head(std::string_view dir, std::string name) {
  GameList list;
  list.name = std::move(name);
  std::optional<platform::InputFile> file = platform::InputFile::open(dir, native(list.name));
  // Each failing step returns the list with what was learnt so far, leaving the later fields empty
  // or unset.
  if (!file) return list;
  list.id = file->id();
  ListReader reader([&file](std::span<char> buffer) { return file->read(buffer); });
  if (!reader.read_head()) return list;
  list.archive_name = reader.archive_name();
  if (std::optional<platform::InputFile> archive = open_archive(dir, list.archive_name)) {
    list.archive_id = archive->id();
  }
  return list;
}

}  // namespace

GameFolder GameFolder::read(std::string_view dir) {
  GameFolder folder;
  folder.dir_ = dir;
  for (std::string& name : list_files_in(dir)) {
    folder.lists_.push_back(read_head(dir, std::move(name)));
  }
  return folder;
}

std::vector<const GameList*> GameFolder::lists_of_archive(const platform::FileId& archive) const {
  std::vector<const GameList*> sharing;
  for (const GameList& list : lists_) {
    // A list whose archive could not be opened has no archive identity and never matches.
    if (list.archive_id == archive) sharing.push_back(&list);
  }
  return sharing;
}

std::vector<platform::FileId> GameFolder::inputs() const {
  std::vector<platform::FileId> ids;
  for (const GameList& list : lists_) {
    if (list.id) ids.push_back(*list.id);
    if (list.archive_id) ids.push_back(*list.archive_id);
  }
  return ids;
}

std::vector<platform::FileId> list_and_archive_ids(std::string_view dir, std::string_view name) {
  GameList list = read_head(dir, std::string(name));
  std::vector<platform::FileId> ids;
  if (list.id) ids.push_back(*list.id);
  if (list.archive_id) ids.push_back(*list.archive_id);
  return ids;
}

}  // namespace bcd::game
