#!/usr/bin/env bash
# Checks that a Windows program is what we ship: the expected PE kind and
# machine, a console program, importing no DLL but the system's own (no
# MinGW runtime DLL to carry along).
#
# Usage: scripts/check-exe.sh EXE TRIPLE MAGIC
#   TRIPLE  the MinGW target whose objdump reads it (i686-w64-mingw32, ...)
#   MAGIC   PE32 (32-bit) or PE32+ (64-bit)
set -euo pipefail
exe=$1 triple=$2 magic=$3

fail() {
  echo "check-exe: $*" >&2
  exit 1
}

objdump=objdump
command -v "$triple-objdump" >/dev/null && objdump=$triple-objdump
dump=$("$objdump" -p "$exe") || fail "$objdump cannot read $exe"
# The header says what kind of program it is; the import table says which
# DLLs it needs at run time: only the system's own may appear there.
grep -qE "^Magic[[:space:]]+[0-9a-f]+[[:space:]]+\(${magic/+/\\+}\)" <<<"$dump" ||
  fail "$exe is not $magic"
case $magic in
  PE32) format=pei-i386 ;;
  PE32+) format=pei-x86-64 ;;
  *) fail "unknown kind $magic" ;;
esac
"$objdump" -f "$exe" | grep -q "file format $format\$" || fail "$exe is not $format"
grep -qE '^Subsystem[[:space:]].*\(Windows CUI\)' <<<"$dump" ||
  fail "$exe is not a console program"
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
[ -n "$imports" ] || fail "$exe has no import table"
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll | ntdll.dll | advapi32.dll | \
      user32.dll | shell32.dll | bcrypt.dll) ;;
    *) fail "$exe needs $dll, which Windows does not ship" ;;
  esac
done
echo "$exe: $magic ($format), console, imports only $(tr '\n' ' ' <<<"$imports")"
