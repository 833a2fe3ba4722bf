#!/usr/bin/env bash
# Builds what we ship into dist/ (installs what it needs on Debian):
#   dist/bcdunpack_<version>_<arch>.deb   the programs, their manual pages, README, LICENSE
#   dist/bcdunpack-<version>-win32.zip    the i686 programs, README.txt, LICENSE.txt
# Release builds in build-package/ (Linux) and build-package-win32/ (MinGW i686).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
dist=$repo/dist
jobs=${BCD_JOBS:-2}

# dpkg-dev: dpkg-shlibdeps; file: CPack's Debian generator looks at each
# program with it; mingw-w64: the Windows cross build, and libz-mingw-w64-dev
# its zlib, linked in statically.
bash "$repo/scripts/setup.sh" dpkg-dev file mingw-w64 libz-mingw-w64-dev

# Builds in $1 with the extra cmake arguments that follow, then packs there
# and moves the one package made into dist/.
package() {
  local build=$1 made
  shift
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  rm -f "$build"/*.deb "$build"/*.zip
  (cd "$build" && cpack >/dev/null)
  made=$(find "$build" -maxdepth 1 \( -name '*.deb' -o -name '*.zip' \))
  [ "$(wc -l <<<"$made")" -eq 1 ] && [ -n "$made" ] ||
    { echo "package: expected one package in $build, found: ${made:-none}" >&2; exit 1; }
  mv "$made" "$dist/"
  echo "package: $dist/$(basename "$made")"
}

mkdir -p "$dist"
package "$repo/build-package"
package "$repo/build-package-win32" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-i686.cmake"
