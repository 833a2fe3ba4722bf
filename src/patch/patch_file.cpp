#include "patch/patch_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "game/list_files.h"
#include "platform/folder.h"
#include "platform/sha256.h"

namespace bcd::patch {
namespace {

constexpr std::size_t kBlock = 1 << 20;

void put_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put_u64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t get_le(const char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

bool read_exactly(platform::InputFile& file, std::int64_t offset, std::span<char> buffer) {
  return file.read_at(offset, buffer) == static_cast<std::ptrdiff_t>(buffer.size());
}

}  // namespace

PatchWriter::PatchWriter(platform::OutputFile& out)
    : out_(out), deflated_(kBlock), stream_(std::make_unique<z_stream_s>()) {}

PatchWriter::~PatchWriter() {
  if (stream_ready_) deflateEnd(stream_.get());
}

bool PatchWriter::write(std::span<const char> bytes) {
  if (!out_.write(bytes)) return false;
  written_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

bool PatchWriter::begin() {
  std::string head(kMagic);
  put_u32(head, kFormatVersion);
  put_u32(head, 0);  // flags: none yet
  return write(head);
}

namespace {

// Whether bytes look as if they will not shrink, by how evenly their byte
// values spread: pictures and sounds kept compressed already do, scripts
// and uncompressed pictures do not. Deflating them anyway costs more than
// hashing them, for a few bytes gained.
bool looks_incompressible(std::span<const char> sample) {
  constexpr std::size_t kSample = 4096;
  // Too few bytes to tell, and too few for the time to matter.
  if (sample.size() < 1024) return false;
  sample = sample.first(std::min(sample.size(), kSample));
  std::array<std::uint32_t, 256> counts{};
  for (char c : sample) ++counts[static_cast<unsigned char>(c)];
  double bits = 0;
  auto total = static_cast<double>(sample.size());
  for (std::uint32_t count : counts) {
    if (count == 0) continue;
    double p = count / total;
    bits -= p * std::log2(p);
  }
  return bits > 7.5;  // of 8 bits a byte at most
}

}  // namespace

// Deflates what the stream holds into the patch until the output buffer is
// left with room: all the input taken, or the stream ended.
bool PatchWriter::deflate_into_patch(int flush) {
  z_stream& stream = *stream_;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(deflated_.data());
    stream.avail_out = static_cast<uInt>(deflated_.size());
    int status = deflate(&stream, flush);
    if (status == Z_STREAM_ERROR) return false;
    std::size_t produced = deflated_.size() - stream.avail_out;
    if (produced > 0 && !write({deflated_.data(), produced})) return false;
    if (status == Z_STREAM_END || stream.avail_out != 0) return true;
  }
}

// Pictures and sounds hardly shrink: once the first block did not, the
// rest is stored as it is, which costs a copy instead of a search.
bool PatchWriter::store_if_incompressible() {
  z_stream& stream = *stream_;
  if (stream.total_out * 20 <= stream.total_in * 19) return true;
  // The change of level flushes what is pending: into a fresh buffer,
  // written out like the rest.
  stream.next_out = reinterpret_cast<Bytef*>(deflated_.data());
  stream.avail_out = static_cast<uInt>(deflated_.size());
  if (deflateParams(&stream, Z_NO_COMPRESSION, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  std::size_t produced = deflated_.size() - stream.avail_out;
  return produced == 0 || write({deflated_.data(), produced});
}

PatchWriter::Added PatchWriter::add(platform::ForwardReader& from, std::int64_t offset,
                                    std::int64_t size, Manifest& manifest, std::size_t& index) {
  z_stream& stream = *stream_;
  if (!stream_ready_) {
    // The fastest level: members are mostly pictures and sounds that hardly
    // shrink, and the patch must not take longer to make than to hash.
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) return Added::write_failed;
    stream_ready_ = true;
  } else if (deflateReset(&stream) != Z_OK) {
    return Added::write_failed;
  }
  stream.next_in = nullptr;
  stream.avail_in = 0;
  Blob blob;
  blob.offset = written_;
  blob.size = size;
  sha_.finish();  // whatever a failed blob left
  std::int64_t done = 0;
  bool judged = false;  // whether the bytes compress at all
  for (;;) {
    if (done < size) {
      std::optional<std::span<const char>> bytes =
          from.view(offset + done, std::min<std::int64_t>(size - done, kBlock));
      if (!bytes || bytes->empty()) return Added::read_failed;
      if (done == 0) {
        int level = looks_incompressible(*bytes) ? Z_NO_COMPRESSION : Z_BEST_SPEED;
        judged = level == Z_NO_COMPRESSION;
        // Nothing is pending in a stream just started: no output to take.
        if (deflateParams(&stream, level, Z_DEFAULT_STRATEGY) != Z_OK) return Added::write_failed;
      }
      sha_.update(*bytes);
      done += static_cast<std::int64_t>(bytes->size());
      // zlib reads its input and never writes to it.
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes->data()));
      stream.avail_in = static_cast<uInt>(bytes->size());
    }
    bool last = done == size;
    if (!deflate_into_patch(last ? Z_FINISH : Z_NO_FLUSH)) return Added::write_failed;
    if (last) break;
    if (!judged && stream.total_in >= kBlock) {
      judged = true;
      if (!store_if_incompressible()) return Added::write_failed;
    }
  }
  blob.stored = written_ - blob.offset;
  blob.sha256 = sha_.finish();
  index = manifest.blobs.size();
  manifest.blobs.push_back(blob);
  return Added::ok;
}

bool PatchWriter::finish(const Manifest& manifest) {
  std::string text = encode_manifest(manifest);
  std::int64_t at = written_;
  if (!write(text)) return false;
  std::string tail;
  put_u64(tail, static_cast<std::uint64_t>(at));
  put_u64(tail, text.size());
  platform::Digest digest = platform::sha256_of(text);
  tail.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  tail += kTailMagic;
  return write(tail);
}

OpenedPatch open_patch(const std::string& path) {
  OpenedPatch opened;
  game::ListFile where = game::file_of_path(path);
  std::optional<platform::InputFile> file =
      platform::InputFile::open(where.source_dir, native(where.name));
  if (!file) {
    opened.fault = PatchFault::unreadable;
    return opened;
  }
  std::optional<std::int64_t> size = platform::file_size(*file);
  char head[kHeadSize];
  if (!size) {
    opened.fault = PatchFault::unreadable;
    return opened;
  }
  std::int64_t got = file->read_at(0, head);
  if (got < static_cast<std::int64_t>(kMagic.size()) ||
      std::memcmp(head, kMagic.data(), kMagic.size()) != 0) {
    opened.fault = got < 0 ? PatchFault::unreadable : PatchFault::not_a_patch;
    return opened;
  }
  if (got < kHeadSize) {
    opened.fault = PatchFault::truncated;
    return opened;
  }
  opened.version = static_cast<std::uint32_t>(get_le(head + 8, 4));
  if (opened.version != kFormatVersion) {
    opened.fault = PatchFault::unknown_version;
    return opened;
  }
  char tail[kTailSize];
  if (*size < kHeadSize + kTailSize || !read_exactly(*file, *size - kTailSize, tail) ||
      std::memcmp(tail + 48, kTailMagic.data(), kTailMagic.size()) != 0) {
    opened.fault = PatchFault::truncated;
    return opened;
  }
  std::uint64_t at = get_le(tail, 8);
  std::uint64_t length = get_le(tail + 8, 8);
  std::uint64_t data_end = static_cast<std::uint64_t>(*size - kTailSize);
  // A manifest claims no more than the file holds before the tail; the size
  // is checked before anything is allocated for it.
  if (at < static_cast<std::uint64_t>(kHeadSize) || at > data_end || length != data_end - at) {
    opened.fault = PatchFault::manifest_damaged;
    return opened;
  }
  std::string text(length, '\0');
  if (!read_exactly(*file, static_cast<std::int64_t>(at), text)) {
    opened.fault = PatchFault::unreadable;
    return opened;
  }
  opened.id = platform::sha256_of(text);
  if (std::memcmp(opened.id.data(), tail + 16, opened.id.size()) != 0) {
    opened.fault = PatchFault::manifest_damaged;
    return opened;
  }
  std::optional<Manifest> manifest = decode_manifest(text, static_cast<std::int64_t>(at));
  if (!manifest) {
    opened.fault = PatchFault::manifest_damaged;
    return opened;
  }
  opened.manifest = std::move(*manifest);
  opened.file = std::move(file);
  return opened;
}

BlobReader::BlobReader()
    : stream_(std::make_unique<z_stream_s>()),
      in_(std::make_unique_for_overwrite<char[]>(kBlock)),
      out_(std::make_unique_for_overwrite<char[]>(kBlock)) {}

BlobReader::~BlobReader() {
  if (stream_ready_) inflateEnd(stream_.get());
}

BlobRead BlobReader::read(platform::InputFile& patch, const Blob& blob,
                          const std::function<bool(std::span<const char>)>& sink) {
  z_stream& stream = *stream_;
  if (!stream_ready_) {
    if (inflateInit(&stream) != Z_OK) return BlobRead::damaged;
    stream_ready_ = true;
  } else if (inflateReset(&stream) != Z_OK) {
    return BlobRead::damaged;
  }
  // Whatever a blob that failed left.
  stream.next_in = nullptr;
  stream.avail_in = 0;
  sha_.finish();
  std::int64_t consumed = 0;
  std::int64_t produced = 0;
  bool ended = false;
  while (!ended) {
    if (stream.avail_in == 0) {
      if (consumed == blob.stored) break;  // the stream goes on past its blob
      auto want = static_cast<std::size_t>(std::min<std::int64_t>(blob.stored - consumed, kBlock));
      std::ptrdiff_t got = patch.read_at(blob.offset + consumed, {in_.get(), want});
      if (got <= 0) break;
      consumed += got;
      stream.next_in = reinterpret_cast<Bytef*>(in_.get());
      stream.avail_in = static_cast<uInt>(got);
    }
    stream.next_out = reinterpret_cast<Bytef*>(out_.get());
    stream.avail_out = static_cast<uInt>(kBlock);
    int status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    std::size_t made = kBlock - stream.avail_out;
    produced += static_cast<std::int64_t>(made);
    // More than the manifest says: damaged, and not written on.
    if (produced > blob.size) break;
    if (made > 0) {
      sha_.update({out_.get(), made});
      if (!sink({out_.get(), made})) return BlobRead::sink_failed;
    }
    if (status == Z_STREAM_END) ended = true;
  }
  if (!ended || stream.avail_in != 0 || consumed != blob.stored || produced != blob.size ||
      sha_.finish() != blob.sha256) {
    return BlobRead::damaged;
  }
  return BlobRead::ok;
}

}  // namespace bcd::patch
