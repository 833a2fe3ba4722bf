// A patch file from the fuzzer, read as `bcdtool patch show` and `apply`
// read one: the head, the tail and the manifest are checked, every blob the
// manifest names is inflated and checked against its length and SHA-256,
// and a dry run of the apply checks a scratch game against it. Whatever the
// bytes, the reading ends with an answer (no crash, no hang, no memory
// beyond what the file's size allows) and the game is left as it was.
//
// The scratch tree lives on /dev/shm when it can.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "patch/patch_apply.h"
#include "patch/patch_file.h"
#include "platform/console.h"

namespace fs = std::filesystem;

namespace {

const std::string kList =
    "[BinaryCombineData]\r\ndata.bcd\r\n[a.txt]\r\n0\r\n4\r\n[b.txt]\r\n4\r\n3\r\n";
const std::string kArchive = "AAAABBB";

fs::path scratch() {
  static const fs::path root = [] {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / ("patch_fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir / "game");
    std::ofstream(dir / "game" / "data.bcl", std::ios::binary) << kList;
    std::ofstream(dir / "game" / "data.bcd", std::ios::binary) << kArchive;
    return dir;
  }();
  return root;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path root = scratch();
  const fs::path patch = root / "p.bcdpatch";
  std::ofstream(patch, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  bcd::patch::OpenedPatch opened = bcd::patch::open_patch(patch.string());
  if (opened.fault == bcd::patch::PatchFault::none) {
    bcd::patch::BlobReader reader;
    for (const bcd::patch::Blob& blob : opened.manifest.blobs) {
      std::int64_t seen = 0;
      reader.read(*opened.file, blob, [&](std::span<const char> bytes) {
        seen += static_cast<std::int64_t>(bytes.size());
        if (seen > blob.size) std::abort();  // more than the manifest allows got out
        return true;
      });
    }
  }
  bcd::patch::apply_patch(patch.string(), (root / "game").string(), true);
  bcd::platform::console_flush();
  if (contents(root / "game" / "data.bcl") != kList ||
      contents(root / "game" / "data.bcd") != kArchive) {
    std::abort();  // a dry run wrote to the game
  }
  return 0;
}
