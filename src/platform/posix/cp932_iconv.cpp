/*
 * Converts whole strings between CP932 and UTF-8 through two iconv descriptors that live for the
 * whole process, one for each direction. converter picks the pair for a Direction, and open
 * creates its descriptor on first need. converted resets the descriptor, converts into a buffer
 * sized for the worst case, and trims the buffer to what was written. prepare_text_conversion
 * opens both descriptors ahead of their first use.
 */
#include "platform/posix/cp932_iconv.h"

#include "platform/text_conversion.h"

namespace bcd::platform {
namespace posix {
namespace {

const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

struct Converter {
  const char* to;
  const char* from;
  // The worst-case factor that sizes the output buffer in converted.
  std::size_t growth;  // output bytes one input byte makes at most
  iconv_t handle = kNone;
};

Converter& converter(Direction direction) {
  // A CP932 byte never grows past 3 UTF-8 bytes, nor a UTF-8 byte past 2 CP932 bytes.
  static Converter to_utf8{"UTF-8", "CP932", 3};
  static Converter to_cp932{"CP932", "UTF-8", 2};
  return direction == Direction::cp932_to_utf8 ? to_utf8 : to_cp932;
}

bool open(Converter& c) {
  // Only a descriptor still at kNone is opened, so a failed open is tried again on the next call.
  if (c.handle == kNone) c.handle = ::iconv_open(c.to, c.from);
  return c.handle != kNone;
}

}  // namespace

std::optional<std::string> converted(Direction direction, std::string_view in) {
  Converter& c = converter(direction);
  if (!open(c)) return std::nullopt;
  ::iconv(c.handle, nullptr, nullptr, nullptr, nullptr);
  // For example, 10 CP932 bytes get 10 * 3 + 4 = 34 bytes of room, so running short of room is not
  // expected.
  std::string out(in.size() * c.growth + 4, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  // Input that is cut off mid-character can leave src_left above zero without an error, and that
  // counts as failure too.
  if (::iconv(c.handle, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) ||
      src_left != 0) {
    return std::nullopt;
  }
  out.resize(out.size() - dst_left);
  return out;
}

}  // namespace posix

void prepare_text_conversion() {
  posix::open(posix::converter(posix::Direction::cp932_to_utf8));
  posix::open(posix::converter(posix::Direction::utf8_to_cp932));
}

}  // namespace bcd::platform
