/*
 * Turns a RunStatus into closing lines on standard error: one line of totals always, then one line
 * each for converted texts and kept files when they apply.
 */
#include "tool/run_status.h"

#include "common/messages.h"
#include "common/print.h"

namespace bcd::tool {

std::string decimal(std::int64_t value) {
  return std::to_string(value);
}

void print_summary(const RunStatus& status) {
  std::string lists = decimal(status.lists);
  std::string records = decimal(status.records);
  std::string bytes = decimal(status.bytes);
  std::string failures = decimal(status.failures);
  print_diagnostic(msg::kToolSummary,
                   {native(lists), native(records), native(bytes), native(failures)});
  // Printed whenever --text set the count, even at zero.
  if (status.texts) {
    std::string texts = decimal(*status.texts);
    print_diagnostic(msg::kToolTextsConverted, {native(texts)});
  }
  // Printed only when at least one member was kept.
  if (status.existing > 0) {
    std::string existing = decimal(status.existing);
    print_diagnostic(msg::kToolKeptExisting, {native(existing)});
  }
}

}  // namespace bcd::tool
