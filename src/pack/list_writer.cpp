/*
 * Builds the list in a memory buffer, flushed once it reaches a megabyte and once at the end. With
 * a template, one forward pass copies its bytes and swaps only the offset and size digits of each
 * kept record. New records follow, then the template's bytes past its text. Copying only moves
 * forward, so kept records must come in template order. Without a template, the whole list is
 * written with CR LF.
 */
#include "pack/list_writer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bcd {
namespace {

constexpr std::size_t kFlushAt = 1024 * 1024;
constexpr std::size_t kReadBlock = 1024 * 1024;

// The template read front to back in large blocks: its records come in file
// order, so each byte is read once, with a read call per megabyte rather
// than three per record.
class TemplateReader {
 public:
  explicit TemplateReader(platform::InputFile& from) : from_(from), block_(kReadBlock) {}

  // The bytes at `pos`, at most `want` of them; empty at the end of the
  // file; nothing when a read fails.
  std::optional<std::string_view> at(std::int64_t pos, std::size_t want) {
    // A position outside the held block refills it from exactly that position. A zero-byte read
    // leaves held_ at 0, so an empty view comes back, which callers treat as end of file.
    if (pos < begin_ || pos >= begin_ + static_cast<std::int64_t>(held_)) {
      std::ptrdiff_t n = from_.read_at(pos, block_);
      if (n < 0) return std::nullopt;
      begin_ = pos;
      held_ = static_cast<std::size_t>(n);
    }
    std::size_t skip = static_cast<std::size_t>(pos - begin_);
    return std::string_view(block_.data() + skip, std::min(want, held_ - skip));
  }

 private:
  platform::InputFile& from_;
  std::vector<char> block_;
  std::int64_t begin_ = 0;
  std::size_t held_ = 0;
};

class ListOutput {
 public:
  explicit ListOutput(platform::OutputFile& out) : out_(out) {}

  void add(std::string_view bytes) { text_.append(bytes); }

  void add_number(std::int64_t value) { text_ += std::to_string(value); }

  void add_number(std::int64_t value, std::string_view ending) {
    add_number(value);
    text_.append(ending);
  }

  // Name a.bmp, offset 0 and size 120 with CR LF give "[a.bmp]\r\n0\r\n120\r\n".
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
  CopyOutcome copy(TemplateReader& from, std::int64_t begin, std::int64_t end) {
    // A negative end copies until end of file. Otherwise reaching end of file before `end` means
    // the template is shorter than planned, which is reported as size_changed.
    for (std::int64_t pos = begin; end < 0 || pos < end;) {
      std::size_t want = end < 0 ? kReadBlock : static_cast<std::size_t>(end - pos);
      std::optional<std::string_view> bytes = from.at(pos, want);
      if (!bytes) return CopyOutcome::read_failed;
      if (bytes->empty()) return end < 0 ? CopyOutcome::ok : CopyOutcome::size_changed;
      text_.append(*bytes);
      pos += static_cast<std::int64_t>(bytes->size());
      if (text_.size() >= kFlushAt && !flush()) return CopyOutcome::write_failed;
    }
    return CopyOutcome::ok;
  }

  // The buffer is emptied whatever the result, so only the returned flag tells of a failed write.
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
CopyOutcome copy_record(TemplateReader& from, std::int64_t copied_to, const TemplateRecord& record,
                        const Placement& placed, ListOutput& list) {
  // The copy skips the old offset digits (offset_begin to offset_ending) and the old size digits
  // (size_begin to size_ending), so every line ending stays as the template has it.
  CopyOutcome outcome = list.copy(from, copied_to, record.offset_begin);
  if (outcome != CopyOutcome::ok) return outcome;
  list.add_number(placed.offset);
  outcome = list.copy(from, record.offset_ending, record.size_begin);
  if (outcome != CopyOutcome::ok) return outcome;
  list.add_number(placed.size);
  return list.copy(from, record.size_ending, record.size_end);
}

CopyOutcome write_from_template(PackPlan& plan, ListOutput& list) {
  TemplateReader from(*plan.template_file);
  // The template has been written up to copied_to; each kept record moves it to that record's
  // size_end.
  std::int64_t copied_to = 0;
  for (const PackMember& member : plan.members) {
    if (!member.record) continue;
    const TemplateRecord& record = plan.records[*member.record];
    CopyOutcome outcome = copy_record(from, copied_to, record, {member.offset, member.size}, list);
    if (outcome != CopyOutcome::ok) return outcome;
    copied_to = record.size_end;
  }
  CopyOutcome outcome = list.copy(from, copied_to, plan.template_text_end);
  if (outcome != CopyOutcome::ok) return outcome;
  bool first_new = true;
  for (const PackMember& member : plan.members) {
    if (member.record) continue;
    // When the template text ends without a line end, one is added first, so that the first new
    // bracket starts its own line.
    if (first_new && plan.text_needs_line_end) list.add(plan.line_ending);
    first_new = false;
    list.add_record(member.name, member.offset, member.size, plan.line_ending);
  }
  // The bytes after the text, such as an end-of-file byte, come after the new records.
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
  // A failed copy returns before this flush and leaves buffered bytes unwritten.
  return list.flush() ? CopyOutcome::ok : CopyOutcome::write_failed;
}

CopyOutcome write_renumbered(platform::InputFile& from, const std::vector<TemplateRecord>& records,
                             const std::vector<std::optional<Placement>>& placed,
                             platform::OutputFile& out) {
  ListOutput list(out);
  TemplateReader reader(from);
  std::int64_t copied_to = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // A record without a placement is copied as it stands, old numbers included; `placed` is
    // indexed like `records`.
    if (!placed[i]) continue;
    CopyOutcome outcome = copy_record(reader, copied_to, records[i], *placed[i], list);
    if (outcome != CopyOutcome::ok) return outcome;
    copied_to = records[i].size_end;
  }
  CopyOutcome outcome = list.copy(reader, copied_to, -1);
  if (outcome != CopyOutcome::ok) return outcome;
  return list.flush() ? CopyOutcome::ok : CopyOutcome::write_failed;
}

}  // namespace bcd
