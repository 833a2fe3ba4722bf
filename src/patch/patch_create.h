// `bcdtool patch create`: the patch that turns ORIGINAL (a game folder or
// one list file) into MODIFIED (the same game after packing, or a folder of
// changed files as extract lays them out, see changed_files.h). It carries
// every list it touches whole, the bytes of each member that is new, the
// pieces of each archive it rebuilds, and the size and SHA-256 of every
// original list and member it was made against: nothing of the original
// game that the change did not replace.
#pragma once

#include <string>

namespace bcd::patch {

// Prints what it made or what is wrong; 0 when the patch was written, 2
// otherwise (nothing to patch included). `text`: files of the changed-files
// form that extract --text wrote go back to Shift_JIS, as pack --text does.
int create_patch(const std::string& out, const std::string& original, const std::string& modified,
                 bool text);

}  // namespace bcd::patch
