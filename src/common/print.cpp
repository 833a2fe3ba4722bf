/*
 * Expands a message's %s and %d placeholders into a list of encoded pieces and hands that list to
 * the console as standard output, error output or Unicode text. format_into first swaps the
 * message for a looked-up text when set_message_lookup has installed one, or else treats it as
 * Shift JIS. It then splits the message at each placeholder into fixed-size arrays. The print
 * functions differ only in line ends and target stream, while file-level state counts warnings and
 * can silence notices.
 */
#include "common/print.h"

#include <array>
#include <charconv>

#include "platform/console.h"

namespace bcd {
namespace {

// Room for the longest message: literal runs around four arguments.
constexpr std::size_t kMaxArgs = 4;
constexpr std::size_t kMaxMessagePieces = kMaxArgs * MessageArg::kMaxPieces + kMaxArgs + 1;

using Digits = std::array<char, 12>;  // "-2147483648" fits

// Fixed arrays: this runs twice for every member, and the texts are ours.
struct Formatted {
  std::array<Piece, kMaxMessagePieces> pieces;
  std::size_t count = 0;
  std::array<Digits, kMaxArgs> numbers;

  // Pieces made from %d point into numbers, so the returned span is only usable while this
  // Formatted is alive.
  std::span<const Piece> message() const { return {pieces.data(), count}; }
};

MessageLookup message_lookup = nullptr;

void format_into(Formatted& out, std::string_view message, std::initializer_list<MessageArg> args) {
  Piece text = message_lookup ? message_lookup(message) : shift_jis(message);
  std::string_view format = text.bytes;
  auto literal = [&text](std::string_view run) { return Piece{run, text.encoding}; };
  std::size_t next_arg = 0;
  std::size_t literal_start = 0;
  // Stopping one short of the end leaves a trailing lone '%' as literal text, and arguments left
  // after the last placeholder are dropped.
  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%' || (format[i + 1] != 's' && format[i + 1] != 'd')) continue;
    if (next_arg == args.size()) break;  // a text with more than its message: the rest as it is
    // For example, "a%db" with the number 7 gives the pieces "a" and "7" here and "b" after the
    // loop, for a count of 3.
    out.pieces[out.count++] = literal(format.substr(literal_start, i - literal_start));
    const MessageArg& arg = args.begin()[next_arg];
    if (format[i + 1] == 's') {
      for (const Piece& piece : arg.pieces()) out.pieces[out.count++] = piece;
    } else {
      // Each argument gets its own buffer, so writing a later number cannot overwrite an earlier
      // one still referenced by a piece.
      Digits& digits = out.numbers[next_arg];
      auto end = std::to_chars(digits.data(), digits.data() + digits.size(), arg.number()).ptr;
      out.pieces[out.count++] =
          shift_jis({digits.data(), static_cast<std::size_t>(end - digits.data())});
    }
    ++next_arg;
    literal_start = i + 2;
    // Skips the conversion letter, so the next literal run starts just after it.
    ++i;
  }
  out.pieces[out.count++] = literal(format.substr(literal_start));
}

void format_and_write(std::string_view format, std::initializer_list<MessageArg> args,
                      platform::LineEnds ends) {
  Formatted formatted;
  format_into(formatted, format, args);
  platform::console_write(formatted.message(), ends);
}

}  // namespace

void set_message_lookup(MessageLookup lookup) {
  message_lookup = lookup;
}

MessageArg::MessageArg(std::initializer_list<Piece> pieces) {
  for (const Piece& piece : pieces) {
    // Pieces past kMaxPieces are dropped, which keeps kMaxMessagePieces a real bound on the pieces
    // array.
    if (count_ < kMaxPieces) pieces_[count_++] = piece;
  }
}

void print(std::string_view format, std::initializer_list<MessageArg> args) {
  format_and_write(format, args, platform::LineEnds::crlf);
}

void print_text(std::string_view format, std::initializer_list<MessageArg> args) {
  format_and_write(format, args, platform::LineEnds::native);
}

void print_diagnostic(std::string_view format, std::initializer_list<MessageArg> args) {
  Formatted formatted;
  format_into(formatted, format, args);
  // The classic programs keep every message on the one stream scripts read.
  if (platform::text_mode() == platform::TextMode::classic) {
    platform::console_write(formatted.message());
  } else {
    platform::console_write_error(formatted.message());
  }
}

namespace {
bool notices_left_out = false;
std::int64_t warnings = 0;
}  // namespace

void print_warning(std::string_view format, std::initializer_list<MessageArg> args) {
  // Counted before printing, so warnings_printed reports one for each call.
  ++warnings;
  print_diagnostic(format, args);
}

std::int64_t warnings_printed() {
  return warnings;
}

void print_notice(std::string_view format, std::initializer_list<MessageArg> args) {
  // A silenced notice is neither formatted nor counted anywhere.
  if (!notices_left_out) print_diagnostic(format, args);
}

void set_quiet_notices(bool quiet) {
  notices_left_out = quiet;
}

bool quiet_notices() {
  return notices_left_out;
}

std::string unicode_message(std::string_view format, std::initializer_list<MessageArg> args) {
  Formatted formatted;
  format_into(formatted, format, args);
  return platform::unicode_text(formatted.message());
}

}  // namespace bcd
