#!/usr/bin/env bash
# Builds the programs (nothing else) and runs them on the bundled sample game:
# extracts it, shows the messages as UTF-8, and packs the extracted folder
# back into the sample's own list file and archive.
#
# Everything stays in the clone: the build in build-sample/ (a second run
# reuses it and only rebuilds what changed), the extracted files in
# build-sample/extracted/ (emptied at the start of each run).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build-sample
out=$build/extracted

# Each step says what it does as it goes: a first build takes minutes, and a
# silent terminal that long looks hung.
step() { printf '== %s\n' "$*"; }

step "checking for the compiler, CMake and make (installed when missing)"
bash "$repo/scripts/setup.sh" --build-only
step "configuring the build in $build"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
step "building bcdunpack, bcdpack and bcdtool"
# The compiler's progress lines only (percentage and file), not every warning
# flag: enough to see it move.
cmake --build "$build" --parallel "$(nproc)" | grep --line-buffered -E '^\[ *[0-9]+%\]' || {
  echo "run-sample: the build failed; run: cmake --build $build" >&2
  exit 1
}
step "running them on the sample game"
echo

rm -rf "$out"
mkdir -p "$out/packed"
cd "$out"
echo "\$ bcdunpack sample/game"
"$build/bcdunpack" "$repo/sample/game" | iconv -f CP932 -t UTF-8 | tr -d '\r'
echo
echo "Extracted into $out:"
find . -type f -printf '  %P  (%s bytes)\n' | sort

echo
echo "\$ bcdpack -o packed --list sample/game/sample.bcl sample"
"$build/bcdpack" -o packed --list "$repo/sample/game/sample.bcl" sample |
  iconv -f CP932 -t UTF-8 | tr -d '\r'
for name in sample.bcl sample.bcd; do
  cmp -s "packed/$name" "$repo/sample/game/$name" ||
    { echo "run-sample: packed/$name differs from the sample's" >&2; exit 1; }
done
echo "packed/sample.bcl and packed/sample.bcd are byte for byte the sample's own."
