#!/usr/bin/env bash
# The shipping leg: lints the manual pages, builds the Debian package and the
# Windows zip (scripts/package.sh) and checks what is in them:
#   - the manual pages: mandoc and groff, failing on any warning; then what
#     a reader sees in them (scripts/check-man-text.py): every message of
#     the program from src/common/messages.h, no markup, no stray quotes;
#   - the .deb: its file list, dependencies computed from the programs,
#     manual pages compressed as Debian wants, and the programs unpacked from
#     it (dpkg-deb -x into a scratch root) extracting the bundled sample to
#     the same tree, with the same messages, as the build's own, and packing
#     it back to the sample's own list file and archive, and bcdtool listing
#     it as the build's does; lintian finds no error and no warning in it;
#   - the zip: its file list, each exe a 32-bit console program with only
#     system imports, README.txt and LICENSE.txt with CR LF line ends.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
linux_build=${BCD_LINUX_BUILD:-$repo/build}
package_build=$repo/build-package
programs=(bcdunpack bcdpack bcdtool)

say() { printf 'test-package: %s\n' "$*"; }
fail() {
  say "FAILED: $*" >&2
  exit 1
}

bash "$repo/scripts/setup.sh" mandoc groff-base dpkg-dev file unzip mingw-w64 python3 lintian

scratch=$(mktemp -d "${TMPDIR:-/tmp}/bcd-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Every message of a linter is a fault, but mandoc's note that a page this
# one refers to is not installed: that says nothing about the page. An empty
# MANPATH keeps mandoc from consulting (and judging) this machine's database.
lint_man_pages() {
  local page out
  mkdir -p "$scratch/no-manuals"
  for page in "$@"; do
    out=$({ MANPATH=$scratch/no-manuals mandoc -T lint -W style "$page" 2>&1 || true; } |
      grep -v 'STYLE: referenced manual not found' || true)
    [ -z "$out" ] || fail "mandoc on $page:"$'\n'"$out"
    out=$(groff -ww -z -k -Tutf8 -mandoc "$page" 2>&1) || fail "groff on $page: $out"
    [ -z "$out" ] || fail "groff on $page:"$'\n'"$out"
  done
  say "manual pages lint clean: $*"
}

# Every line ends in CR LF: as many CR LF as LF, and a line feed last.
check_crlf() {
  local file=$1 lines crlf
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file" || true)
  [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] && [ -z "$(tail -c 1 "$file" | tr -d '\n')" ] ||
    fail "$file: $crlf of $lines lines end in CR LF, or the last line has no line end"
}

# The paths in an archive listing, against the expected list.
check_listing() {
  local what=$1 expected=$2 actual=$3
  diff -u <(sort <<<"$expected") <(sort <<<"$actual") >&2 || fail "the files in $what"
}

# Runs the bcdunpack at $1 on the bundled sample in a fresh folder $2; its
# messages go to $2.out.
extract_sample() {
  mkdir -p "$2"
  (cd "$2" && "$1" "$repo/sample/game" >"$2.out") || fail "$1 on the sample"
}

# Runs the bcdpack at $1 in $2, where the sample was extracted: the unchanged
# members, packed with the sample's list file as the template, give back the
# sample's own pair, byte for byte. Its messages go to $2.pack.out.
pack_sample() {
  local packed=$2/packed name
  mkdir "$packed"
  (cd "$2" && "$1" -o packed --list "$repo/sample/game/sample.bcl" sample >"$2.pack.out") ||
    fail "$1 on the extracted sample"
  for name in sample.bcl sample.bcd; do
    cmp "$packed/$name" "$repo/sample/game/$name" || fail "$1 packs another $name than the sample's"
  done
}

check_deb() {
  local deb=$1 root=$scratch/root field page
  local expected="./usr/
./usr/bin/
./usr/share/
./usr/share/doc/
./usr/share/doc/bcdunpack/
./usr/share/doc/bcdunpack/README.md
./usr/share/doc/bcdunpack/changelog.gz
./usr/share/doc/bcdunpack/copyright
./usr/share/man/
./usr/share/man/ja/
./usr/share/man/ja/man1/
./usr/share/man/ja/man1/bcdtool.1.gz
./usr/share/man/man1/"
  for program in "${programs[@]}"; do
    expected+=$'\n'"./usr/bin/$program"$'\n'"./usr/share/man/man1/$program.1.gz"
  done
  check_listing "$deb" "$expected" "$(dpkg-deb --fsys-tarfile "$deb" | tar -t)"

  # dpkg-shlibdeps writes what the programs link against, versions included.
  field=$(dpkg-deb -f "$deb" Depends)
  for lib in libc6 libstdc++6; do
    grep -qF ", $lib (>= " <<<", $field" || fail "Depends ($field) lacks $lib"
  done

  dpkg-deb -x "$deb" "$root"
  for program in "${programs[@]}"; do
    [ -x "$root/usr/bin/$program" ] || fail "$program in the package is not executable"
    file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program in the package is not stripped"
    page=$root/usr/share/man/man1/$program.1.gz
    # gzip -9n: no file name or time stamp in the header (flags 0, mtime 0).
    gzip -t "$page" || fail "$page is no gzip file"
    [ "$(head -c 8 "$page" | od -An -tx1 | tr -d ' \n')" = 1f8b080000000000 ] ||
      fail "$page carries a name or a time stamp"
    cmp -s <(gzip -dc "$page") "$package_build/man/$program.1" || fail "$page is not the linted page"
  done
  cmp -s <(gzip -dc "$root/usr/share/man/ja/man1/bcdtool.1.gz") "$package_build/man/ja/bcdtool.1" ||
    fail "the Japanese bcdtool.1 in the package is not the linted page"

  [ -x "$linux_build/bcdunpack" ] && [ -x "$linux_build/bcdpack" ] && [ -x "$linux_build/bcdtool" ] || {
    cmake -S "$repo" -B "$linux_build" >/dev/null
    cmake --build "$linux_build" -j2 --target "${programs[@]}"
  }
  extract_sample "$linux_build/bcdunpack" "$scratch/from-build"
  extract_sample "$root/usr/bin/bcdunpack" "$scratch/from-package"
  [ -n "$(find "$scratch/from-package" -type f)" ] || fail "the packaged bcdunpack extracted nothing"
  diff -r "$scratch/from-build" "$scratch/from-package" >&2 ||
    fail "the packaged bcdunpack extracts another tree than the build's"
  cmp "$scratch/from-build.out" "$scratch/from-package.out" ||
    fail "the packaged bcdunpack prints other messages than the build's"
  pack_sample "$linux_build/bcdpack" "$scratch/from-build"
  pack_sample "$root/usr/bin/bcdpack" "$scratch/from-package"
  cmp "$scratch/from-build.pack.out" "$scratch/from-package.pack.out" ||
    fail "the packaged bcdpack prints other messages than the build's"
  "$linux_build/bcdtool" list "$repo/sample/game" >"$scratch/list-build" 2>&1 ||
    fail "the build's bcdtool on the sample"
  "$root/usr/bin/bcdtool" list "$repo/sample/game" >"$scratch/list-package" 2>&1 ||
    fail "the packaged bcdtool on the sample"
  cmp "$scratch/list-build" "$scratch/list-package" ||
    fail "the packaged bcdtool lists the sample otherwise than the build's"
  say "$(basename "$deb"): files, Depends: $field; extracts the sample, packs it back and lists it as the build does"
}

# Debian's own checks of a package: any error or warning is a fault. Root
# is told it should not run lintian; that note is no finding.
lint_deb() {
  local deb=$1 out
  out=$(lintian --fail-on none "$deb" 2>&1 | grep -v '^running with root privileges' || true)
  ! grep -E '^[EW]: ' <<<"$out" >&2 || fail "lintian: errors or warnings on $(basename "$deb")"
  say "lintian: no error and no warning on $(basename "$deb")"
}

check_zip() {
  local zip=$1 top unpacked=$scratch/zip expected
  top=$(basename "$zip" .zip)
  expected="$top/README.txt
$top/LICENSE.txt"
  for program in "${programs[@]}"; do expected+=$'\n'"$top/$program.exe"; done
  check_listing "$zip" "$expected" "$(unzip -Z1 "$zip")"
  unzip -q "$zip" -d "$unpacked"
  for program in "${programs[@]}"; do
    say "$(bash "$repo/scripts/check-exe.sh" "$unpacked/$top/$program.exe" i686-w64-mingw32 PE32)" ||
      fail "$program.exe in $zip"
  done
  check_crlf "$unpacked/$top/README.txt"
  check_crlf "$unpacked/$top/LICENSE.txt"
  cmp -s <(tr -d '\r' <"$unpacked/$top/LICENSE.txt") "$repo/LICENSE" ||
    fail "LICENSE.txt is not LICENSE"
  grep -q "bcdunpack $version for Windows" "$unpacked/$top/README.txt" ||
    fail "README.txt does not name version $version"
  say "$(basename "$zip"): files, PE32 console programs, CR LF texts"
}

bash "$repo/scripts/package.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$package_build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $package_build/CMakeCache.txt"
deb=$repo/dist/bcdunpack_${version}_$(dpkg --print-architecture).deb
zip=$repo/dist/bcdunpack-$version-win32.zip
[ -f "$deb" ] || fail "no $deb"
[ -f "$zip" ] || fail "no $zip"

pages=()
for program in "${programs[@]}"; do pages+=("$package_build/man/$program.1"); done
# bcdtool's page in Japanese, held against its Japanese catalog.
pages+=("$package_build/man/ja/bcdtool.1")
lint_man_pages "${pages[@]}"
shown=$(python3 "$repo/scripts/check-man-text.py" "$repo/src/common/messages.h" "${pages[@]}" \
  --catalogs bcdtool "$repo"/po/*.po) || fail "the text of the manual pages"
say "$shown"
check_deb "$deb"
lint_deb "$deb"
check_zip "$zip"
say "all passed"
