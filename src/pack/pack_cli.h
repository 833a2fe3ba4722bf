// bcdpack's options as one command-line definition, which bcdpack and
// `bcdtool pack` both read their command lines with.
#pragma once

#include "pack/pack_options.h"

namespace CLI {
class App;
}

namespace bcd {

// Adds -f, -o DIR, -l/--list LIST.bcl, --add, --backup, --text and the operand FOLDER to `app`;
// parsing fills `options`.
void add_pack_options(CLI::App& app, PackOptions& options);

// What the parser cannot check by itself: every value given is non-empty,
// and --add and --text come with a list.
bool pack_options_complete(const PackOptions& options);

}  // namespace bcd
