#include "pack/list_writer.h"

#include <algorithm>
#include <string>

namespace bcd {
namespace {

constexpr std::size_t kFlushAt = 1024 * 1024;

class ListOutput {
 public:
  explicit ListOutput(platform::OutputFile& out) : out_(out) {}

  void add(std::string_view bytes) { text_.append(bytes); }

  void add_number(std::int64_t value) { text_ += std::to_string(value); }

  void add_number(std::int64_t value, std::string_view ending) {
    add_number(value);
    text_.append(ending);
  }

  void add_record(std::string_view name, std::int64_t offset, std::int64_t size,
                  std::string_view ending) {
    text_ += '[';
    text_.append(name);
    text_ += ']';
    text_.append(ending);
    add_number(offset, ending);
    add_number(size, ending);
  }

  // The template's bytes from `begin` up to `end` (to its end when negative).
  CopyOutcome copy(platform::InputFile& from, std::int64_t begin, std::int64_t end) {
    constexpr std::size_t kBlock = 64 * 1024;
    for (std::int64_t pos = begin; end < 0 || pos < end;) {
      std::size_t want = end < 0 ? kBlock : std::min<std::size_t>(kBlock, end - pos);
      std::size_t had = text_.size();
      text_.resize(had + want);
      std::ptrdiff_t n = from.read_at(pos, {text_.data() + had, want});
      if (n < 0) return CopyOutcome::read_failed;
      text_.resize(had + static_cast<std::size_t>(n));
      if (n == 0) return end < 0 ? CopyOutcome::ok : CopyOutcome::size_changed;
      pos += n;
      if (text_.size() >= kFlushAt && !flush()) return CopyOutcome::write_failed;
    }
    return CopyOutcome::ok;
  }

  bool flush() {
    bool written = out_.write(text_);
    text_.clear();
    return written;
  }

 private:
  platform::OutputFile& out_;
  std::string text_;
};

// The template's bytes since `copied_to` up to the record's numbers, then the
// new numbers with the record's own line ends.
CopyOutcome copy_record(platform::InputFile& from, std::int64_t copied_to,
                        const TemplateRecord& record, const PackMember& member, ListOutput& list) {
  CopyOutcome outcome = list.copy(from, copied_to, record.offset_begin);
  if (outcome != CopyOutcome::ok) return outcome;
  list.add_number(member.offset);
  outcome = list.copy(from, record.offset_ending, record.size_begin);
  if (outcome != CopyOutcome::ok) return outcome;
  list.add_number(member.size);
  return list.copy(from, record.size_ending, record.size_end);
}

CopyOutcome write_from_template(PackPlan& plan, ListOutput& list) {
  platform::InputFile& from = *plan.template_file;
  std::int64_t copied_to = 0;
  for (const PackMember& member : plan.members) {
    if (!member.record) continue;
    const TemplateRecord& record = plan.records[*member.record];
    CopyOutcome outcome = copy_record(from, copied_to, record, member, list);
    if (outcome != CopyOutcome::ok) return outcome;
    copied_to = record.size_end;
  }
  CopyOutcome outcome = list.copy(from, copied_to, plan.template_text_end);
  if (outcome != CopyOutcome::ok) return outcome;
  bool first_new = true;
  for (const PackMember& member : plan.members) {
    if (member.record) continue;
    if (first_new && plan.text_needs_line_end) list.add(plan.line_ending);
    first_new = false;
    list.add_record(member.name, member.offset, member.size, plan.line_ending);
  }
  return list.copy(from, plan.template_text_end, -1);
}

}  // namespace

CopyOutcome write_list(PackPlan& plan, platform::OutputFile& out) {
  ListOutput list(out);
  if (plan.template_file) {
    CopyOutcome outcome = write_from_template(plan, list);
    if (outcome != CopyOutcome::ok) return outcome;
  } else {
    list.add("[BinaryCombineData]\r\n");
    list.add(plan.archive_name);
    list.add("\r\n");
    for (const PackMember& member : plan.members) {
      list.add_record(member.name, member.offset, member.size, "\r\n");
    }
  }
  return list.flush() ? CopyOutcome::ok : CopyOutcome::write_failed;
}

}  // namespace bcd
