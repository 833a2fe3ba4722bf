// A template record as the planner keeps it: numbers and positions, and a
// file name only as long as any folder can hold; the rest is read again from
// the template when a message needs it.
#pragma once

#include <string>

#include "extract/list_reader.h"
#include "pack/pack_plan.h"
#include "platform/file.h"

namespace bcd {

// What the planner keeps of `record`, whose lines may be as long as the line
// reader takes.
TemplateRecord kept_of(const ListRecord& record);

// The record's entry name (Shift_JIS, as between the brackets), read again
// from `template_file`; empty when that read fails.
std::string entry_name(platform::InputFile& template_file, const TemplateRecord& record);

// The record's file name, read again where it was not kept.
std::string file_name(platform::InputFile& template_file, const TemplateRecord& record);

}  // namespace bcd
