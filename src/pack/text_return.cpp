#include "pack/text_return.h"

#include <algorithm>
#include <cstdio>

#include "common/messages.h"
#include "pack/text_kind.h"
#include "platform/folder.h"
#include "text/cp932.h"

namespace bcd {
namespace {

// Exactly `size` bytes at `offset`; false when the file has fewer or
// cannot be read.
bool read_exactly(platform::InputFile& file, std::int64_t offset, std::int64_t size,
                  std::string& out) {
  out.resize(static_cast<std::size_t>(size));
  return file.read_at(offset, {out.data(), out.size()}) == static_cast<std::ptrdiff_t>(size);
}

// The original's bytes when they are the game's text.
std::optional<std::string> original_text(const OriginalBytes& original) {
  if (original.size <= 0 || original.size > static_cast<std::int64_t>(text::kMaxTextSize)) {
    return std::nullopt;
  }
  std::string bytes;
  if (!read_exactly(original.archive, original.offset, original.size, bytes) ||
      !text::is_game_text(bytes)) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<std::string_view> possible_text(platform::ForwardReader& archive, std::int64_t offset,
                                              std::int64_t size) {
  if (size <= 0 || size > static_cast<std::int64_t>(text::kMaxTextSize)) return std::nullopt;
  // Most members are pictures and sounds: their first bytes tell.
  constexpr std::int64_t kGlance = 512;
  std::optional<std::span<const char>> head = archive.whole(offset, std::min(size, kGlance));
  if (!head || !text::may_begin_game_text({head->data(), head->size()})) return std::nullopt;
  std::optional<std::span<const char>> bytes = archive.whole(offset, size);
  if (!bytes) return std::nullopt;
  return std::string_view(bytes->data(), bytes->size());
}

ReturnedText examine_text(std::string_view before, platform::InputFile& file,
                          std::int64_t file_size, std::string& buffer) {
  ReturnedText returned;
  if (file_size > kMaxEditedTextSize) return returned;
  // A file that cannot be read whole is the writer's to report.
  if (!read_exactly(file, 0, file_size, buffer)) return returned;
  std::string_view edited = buffer;
  // The common case, a text left as it was, in one pass.
  if (text::is_game_text_as_utf8(before, edited)) {
    returned.fate = TextFate::kept;
    return returned;
  }
  if (edited == before || !text::is_game_text(before)) return returned;
  text::TextBack back = text::utf8_to_game_text(before, edited);
  if (!back.converted) return returned;
  returned.dropped_byte_order_mark = back.dropped_byte_order_mark;
  returned.restored_crlf = back.restored_crlf;
  if (back.unencodable_count > 0) {
    returned.fate = TextFate::refused;
    returned.unencodable = std::move(back.unencodable);
    returned.unencodable_count = back.unencodable_count;
  } else if (back.unchanged) {
    returned.fate = TextFate::kept;
  } else {
    returned.fate = TextFate::converted;
    returned.size = static_cast<std::int64_t>(back.bytes.size());
  }
  return returned;
}

ReturnedText examine_large_text(const OriginalBytes& original, platform::InputFile& file,
                                std::int64_t file_size) {
  ReturnedText returned;
  // The original first: a picture or a sound tells in its first bytes, and
  // a large file of one is then not read at all.
  text::GameTextScan before;
  auto refused = [](const text::GameTextScan& scan) { return scan.refused(); };
  if (!scan_bytes(original.archive, original.offset, original.size, before, refused) ||
      !before.text()) {
    return returned;
  }
  TextScan after;
  auto never = [](const TextScan&) { return false; };
  // A file that cannot be read is the writer's to report.
  if (scan_bytes(file, 0, file_size, after, never) && after.utf8_beyond_ascii()) {
    returned.fate = TextFate::too_large;
  }
  return returned;
}

std::optional<std::string> text_to_write(const OriginalBytes& original, platform::InputFile& file) {
  std::optional<std::int64_t> size = platform::file_size(file);
  if (!size || *size > kMaxEditedTextSize) return std::nullopt;
  std::optional<std::string> before = original_text(original);
  // One byte more than the file holds tells one that grew meanwhile.
  std::string edited(static_cast<std::size_t>(*size) + 1, '\0');
  std::ptrdiff_t got = file.read_at(0, {edited.data(), edited.size()});
  if (!before || got != *size) return std::nullopt;
  edited.resize(static_cast<std::size_t>(got));
  text::TextBack back = text::utf8_to_game_text(*before, edited);
  if (!back.converted || back.unencodable_count > 0) return std::nullopt;
  return std::move(back.bytes);
}

bool report_returned_text(const MessageArg& path, const ReturnedText& text) {
  if (text.fate == TextFate::too_large) {
    constexpr auto kMiB = static_cast<std::int32_t>(text::kMaxTextSize / (1024 * 1024));
    print_diagnostic(msg::kTextTooLarge, {kMiB, path});
    return false;
  }
  if (text.fate == TextFate::refused) {
    for (const text::Unencodable& bad : text.unencodable) {
      std::string character;
      text::append_utf8(bad.c, character);
      char code[16];
      std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(bad.c));
      print_diagnostic(msg::kTextUnencodable,
                       {path, static_cast<std::int32_t>(bad.line),
                        static_cast<std::int32_t>(bad.column), native(character), native(code)});
    }
    if (text.unencodable_count > text.unencodable.size()) {
      auto more = static_cast<std::int32_t>(text.unencodable_count - text.unencodable.size());
      print_diagnostic(msg::kTextMoreUnencodable, {more, path});
    }
    return false;
  }
  if (text.fate == TextFate::converted) print_notice(msg::kTextReturned, {path});
  if (text.dropped_byte_order_mark) print_notice(msg::kTextByteOrderMarkDropped, {path});
  if (text.restored_crlf) print_notice(msg::kTextCrlfRestored, {path});
  return true;
}

}  // namespace bcd
