// Files that an editor, a file manager or a version control system leaves in
// a folder: hidden names (".scene.txt.swp", ".git"), backups ("scene.txt~",
// "scene.txt.bak") and the folder caches of Windows ("Thumbs.db",
// "desktop.ini"). A pack never takes them as new records and never refuses
// them as unlisted; a record of the list that names one still gets it.
#pragma once

#include <string_view>

namespace bcd {

// Whether the native file or folder name `name` is such a leftover.
bool is_leftover(std::string_view name);

}  // namespace bcd
