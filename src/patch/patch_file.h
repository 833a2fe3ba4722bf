// The .bcdpatch container (docs/patch-format.md): a fixed head with the
// magic and the format version, the members' bytes as zlib streams, the
// manifest, and a tail that locates the manifest and holds its SHA-256.
// The manifest goes last so that a patch is written in one pass, member by
// member, never held whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "patch/patch_manifest.h"
#include "platform/file.h"
#include "platform/forward_reader.h"
#include "platform/sha256.h"

struct z_stream_s;

namespace bcd::patch {

inline constexpr std::string_view kMagic = "BCDPATCH";
inline constexpr std::string_view kTailMagic = "BCDPTAIL";
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::int64_t kHeadSize = 16;  // magic, version, flags
inline constexpr std::int64_t kTailSize = 56;  // offset, length, SHA-256, magic

// Writes a patch into `out`, blob after blob, then the manifest.
class PatchWriter {
 public:
  explicit PatchWriter(platform::OutputFile& out);
  ~PatchWriter();
  PatchWriter(const PatchWriter&) = delete;
  PatchWriter& operator=(const PatchWriter&) = delete;

  bool begin();

  enum class Added { ok, read_failed, write_failed };
  // Compresses `size` bytes at `offset` of `from` into a new blob of
  // `manifest`; `index` is then its index there.
  Added add(platform::ForwardReader& from, std::int64_t offset, std::int64_t size,
            Manifest& manifest, std::size_t& index);

  // The manifest and the tail: false when a write fails.
  bool finish(const Manifest& manifest);

 private:
  bool write(std::span<const char> bytes);
  bool deflate_into_patch(int flush);
  bool store_if_incompressible();

  platform::OutputFile& out_;
  std::int64_t written_ = 0;
  std::vector<char> deflated_;
  // One stream and one hash for every blob, each started afresh: a patch
  // of thousands of small members sets neither up per member.
  std::unique_ptr<z_stream_s> stream_;
  bool stream_ready_ = false;
  platform::Sha256 sha_;
};

enum class PatchFault {
  none,
  unreadable,        // cannot be opened or read
  not_a_patch,       // no magic
  unknown_version,   // a format this program does not read
  truncated,         // the tail is missing
  manifest_damaged,  // the manifest's hash, syntax or numbers are wrong
};

struct OpenedPatch {
  PatchFault fault = PatchFault::none;
  std::uint32_t version = 0;  // with unknown_version
  std::optional<platform::InputFile> file;
  Manifest manifest;
  platform::Digest id{};  // the manifest's SHA-256: names what an apply keeps
};

// Opens and checks the head, the tail and the manifest; the blobs are
// checked as they are read (BlobReader).
OpenedPatch open_patch(const std::string& path);

enum class BlobRead { ok, damaged, sink_failed };

// Inflates blobs of a patch, one after another, with one stream, one hash
// and one pair of buffers for all: a patch of thousands of small members
// sets none of them up per member.
class BlobReader {
 public:
  BlobReader();
  ~BlobReader();
  BlobReader(const BlobReader&) = delete;
  BlobReader& operator=(const BlobReader&) = delete;

  // Inflates the blob, handing its bytes to `sink` piece by piece, and
  // checks its length and SHA-256 at the end: `damaged` when they differ or
  // the stream is broken, whatever `sink` was given by then.
  BlobRead read(platform::InputFile& patch, const Blob& blob,
                const std::function<bool(std::span<const char>)>& sink);

 private:
  std::unique_ptr<z_stream_s> stream_;
  bool stream_ready_ = false;
  std::unique_ptr<char[]> in_;
  std::unique_ptr<char[]> out_;
  platform::Sha256 sha_;
};

}  // namespace bcd::patch
