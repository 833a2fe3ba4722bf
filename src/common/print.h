// Formats one message and hands it to the console.
//
// print() writes what a run was asked for; print_diagnostic() a failure, a
// warning or the closing summary, which bcdtool sends to standard error and
// the classic programs write with the rest (see platform/console.h).
//
// The format is one of the Shift_JIS texts of messages.h. Each %s takes the
// next argument's pieces (a path may join a native directory and a Shift_JIS
// name), each %d the next argument's number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/text.h"

namespace bcd {

// A %s argument holds its pieces by value (a joined path has at most a
// directory, a separator and a name), so it never points at a dead temporary.
class MessageArg {
 public:
  static constexpr std::size_t kMaxPieces = 4;

  MessageArg(std::int32_t number) : number_(number) {}    // NOLINT: implicit by design
  MessageArg(Piece piece) : pieces_{piece}, count_(1) {}  // NOLINT
  MessageArg(std::initializer_list<Piece> pieces);

  std::span<const Piece> pieces() const { return {pieces_.data(), count_}; }
  std::int32_t number() const { return number_; }

 private:
  std::array<Piece, kMaxPieces> pieces_{};
  std::size_t count_ = 0;
  std::int32_t number_ = 0;
};

// A message of the run: redirected, the classic programs end its lines in
// CR LF on every platform; bcdtool ends them as the platform does.
void print(std::string_view format, std::initializer_list<MessageArg> args = {});
void print_diagnostic(std::string_view format, std::initializer_list<MessageArg> args = {});
// A line on the run's way (the folder read, the pair made, the totals): a
// diagnostic that bcdtool's -q leaves out, where failures and warnings stay.
void print_notice(std::string_view format, std::initializer_list<MessageArg> args = {});
void set_quiet_notices(bool quiet);
bool quiet_notices();
// A warning: a diagnostic that is no failure, counted so that bcdtool's
// --strict can end the run with status 1 when there was one.
void print_warning(std::string_view format, std::initializer_list<MessageArg> args = {});
// The warnings printed so far in this run.
std::int64_t warnings_printed();

// bcdtool prints its messages in the user's language: `lookup` gets each
// message's Shift_JIS bytes and gives the text to print in their place, with
// the same %s and %d (a UTF-8 text as a native piece). The classic programs
// set none and print the bytes.
using MessageLookup = Piece (*)(std::string_view message);
void set_message_lookup(MessageLookup lookup);

// The message as bcdtool writes it (UTF-8), for a line drawn in place.
std::string unicode_message(std::string_view format, std::initializer_list<MessageArg> args = {});

// A help, version or usage text: its lines end as the platform's do (LF on
// POSIX, CR LF on Windows), redirected too.
void print_text(std::string_view format, std::initializer_list<MessageArg> args = {});

}  // namespace bcd
