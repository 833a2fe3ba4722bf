/*
 * Prints the text listing: a heading for each list, then a line for each readable record with its
 * size and offset in right-aligned ten-column fields and its name, the SHA-256 coming before the
 * name when hashing.
 */
#include "tool/list_action.h"

#include <string>

#include "common/messages.h"

namespace bcd::tool {
namespace {

// A number right-aligned in ten columns, as wide as the largest a list holds.
std::string column(std::int32_t value) {
  constexpr std::size_t kWidth = 10;
  std::string digits = std::to_string(value);
  // A number of ten or more characters gets no padding: 12345 becomes five spaces then its digits,
  // and -2147483648, eleven characters, stays as it is.
  return std::string(digits.size() < kWidth ? kWidth - digits.size() : 0, ' ') + digits;
}

}  // namespace

void TextListing::begin_list(const ListContext& list) {
  print(msg::kToolListHeading, {list.list_arg(), native(list.shown_archive)});
}

void TextListing::record(const ListContext& list, const ListRecord& record) {
  std::optional<RecordNumbers> numbers = readable_numbers(list, record, status_);
  if (!numbers) return;
  std::int32_t size = numbers->size;
  std::string size_column = column(size);
  std::string offset_column = column(numbers->offset);
  std::string name = shown_name(record);
  if (hash_) {
    std::optional<std::string> sha256 = member_sha256(list, record, *numbers, hasher_, status_);
    // A member whose bytes lie past the archive's end prints no line and is left out of the totals
    // below.
    if (!sha256) return;
    print(msg::kToolListHashedRecord,
          {native(size_column), native(offset_column), native(*sha256), shift_jis(name)});
  } else {
    print(msg::kToolListRecord, {native(size_column), native(offset_column), shift_jis(name)});
  }
  ++status_.records;
  status_.bytes += size;
}

}  // namespace bcd::tool
