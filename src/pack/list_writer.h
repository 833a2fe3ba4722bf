// Writes the new list file.
//
// From a template, every byte is copied as it stands but the offset and size
// lines of its records, which get the new numbers and keep their own line
// ends; new records go after the text, before a 0x1A that ends it. Without a
// template the list is written whole: header, archive name, records, CR LF.
#pragma once

#include "pack/archive_writer.h"
#include "pack/pack_plan.h"
#include "platform/file.h"

namespace bcd {

CopyOutcome write_list(PackPlan& plan, platform::OutputFile& out);

// Another list of the same archive: `from` copied as it stands but the
// numbers of each record that has a placement.
CopyOutcome write_renumbered(platform::InputFile& from, const std::vector<TemplateRecord>& records,
                             const std::vector<std::optional<Placement>>& placed,
                             platform::OutputFile& out);

}  // namespace bcd
