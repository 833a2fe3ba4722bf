/*
 * Writes the bytes of the requested members to standard output as a list walk visits its records.
 * The constructor turns each requested name into its backslash form, and begin_list opens one
 * reader per list's archive. For each record, record compares the record's name with every
 * requested name and counts the hits, then copy_out writes a named member whole or in pieces. With
 * text set, a small member that reads whole and is game text goes out as UTF-8. missing reports
 * the names that were never hit.
 */
#include "tool/cat_action.h"

#include <algorithm>

#include "common/messages.h"
#include "path/member_path.h"
#include "platform/console.h"
#include "platform/interruption.h"
#include "text/game_text.h"
#include "tool/pattern_matcher.h"

namespace bcd::tool {
namespace {

// A large member goes out in pieces: never held whole.
constexpr std::int32_t kPiece = 1024 * 1024;

}  // namespace

MemberOutput::MemberOutput(const std::vector<std::optional<std::string>>& names, bool text,
                           RunStatus& status)
    : hits_(names.size(), 0), text_(text), status_(status) {
  // Either separator names the member, as in the patterns.
  for (const std::optional<std::string>& name : names) {
    names_.push_back(name ? std::optional(with_separator(*name, '\\')) : std::nullopt);
  }
  // copy_out increments *status_.texts only when text_ is set, so the counter is given a value
  // only then.
  if (text_) status_.texts = 0;
}

void MemberOutput::begin_list(const ListContext& list) {
  archive_.emplace(*list.archive);
}

void MemberOutput::record(const ListContext& list, const ListRecord& record) {
  key_ = with_separator(record.entry_name(), '\\');
  bool named = false;
  // Every name is checked, not just the first match: a name given twice gets a hit at each index,
  // yet the member is written once per record.
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] && *names_[i] == key_) {
      ++hits_[i];
      named = true;
    }
  }
  if (!named) return;
  std::optional<RecordNumbers> numbers = readable_numbers(list, record, status_);
  if (!numbers) return;
  if (!copy_out(list, record, numbers->offset, numbers->size)) {
    status_.fail();
    return;
  }
  ++status_.records;
  status_.bytes += numbers->size;
}

// False, reported, when the archive cannot give the member's bytes: what it
// had is out by then, as `cat` of a file cut short gives it.
bool MemberOutput::copy_out(const ListContext& list, const ListRecord& record, std::int32_t offset,
                            std::int32_t size) {
  MessageArg shown[] = {list.list_arg(), shift_jis(record.entry_name())};
  auto cut_short = [&] {
    print_diagnostic(msg::kToolOutsideArchive, {shown[0], shown[1]});
    return false;
  };
  // A member of at most kMaxTextSize goes out in one read, so it can be tested and converted
  // whole. If the read is short, the raw bytes still go out and the member is not counted as text.
  if (text_ && static_cast<std::size_t>(size) <= text::kMaxTextSize) {
    piece_.clear();
    if (!archive_->read(offset, size, piece_)) return cut_short();
    bool whole = piece_.size() == static_cast<std::size_t>(size);
    if (whole && text::is_game_text(piece_)) {
      piece_ = text::game_text_to_utf8(piece_);
      ++*status_.texts;
    }
    platform::console_write_bytes(piece_);
    // A short read has already written what it got, and then reports false.
    return whole || cut_short();
  }
  // Pieces of at most kPiece: a member of 2.5 MiB goes out as 1 MiB, 1 MiB, then 0.5 MiB. Once the
  // output is closed, the loop stops and still returns true.
  for (std::int32_t done = 0; done < size && !platform::output_closed();) {
    std::int32_t want = std::min(kPiece, size - done);
    piece_.clear();
    // Widened to 64 bits so that offset plus done cannot overflow std::int32_t.
    if (!archive_->read(std::int64_t{offset} + done, want, piece_)) return cut_short();
    platform::console_write_bytes(piece_);
    done += static_cast<std::int32_t>(piece_.size());
    // A piece shorter than asked means the archive ended inside the member.
    if (piece_.size() < static_cast<std::size_t>(want)) return cut_short();
    // An interruption ends the member early without counting as a failure here.
    if (platform::interrupted()) return true;
  }
  return true;
}

std::vector<std::size_t> MemberOutput::missing() const {
  return never_hit(hits_);
}

}  // namespace bcd::tool
