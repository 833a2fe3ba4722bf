// Getting ready to convert names and messages between Shift_JIS and the
// platform's text.
#pragma once

namespace bcd::platform {

// Loads what converting text needs, before the run has opened anything: a
// run that later has no descriptor to spare (a folder per level of a deep
// member name) must still convert every name and message after it. Called
// once at the program's start.
void prepare_text_conversion();

}  // namespace bcd::platform
