#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Usage: scripts/setup.sh [--build-only] [package...]
#   --build-only  only what building the programs needs (compiler, CMake,
#                 make), without the tests' GoogleTest and strace
#   package...    extra packages on top of that set
set -euo pipefail

# libcli11-dev, nlohmann-json3-dev: header-only libraries the programs are
# built with, the Windows build too.
# zlib1g-dev, libgcrypt20-dev: patches are compressed with zlib and checked
# with SHA-256 from libgcrypt.
needed=(cmake make g++ libcli11-dev nlohmann-json3-dev zlib1g-dev libgcrypt20-dev)
if [ "${1:-}" = --build-only ]; then
  shift
else
  needed+=(libgtest-dev strace)
fi
missing=()
for pkg in "${needed[@]}" "$@"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]} (run as root, or install them: apt-get install ${missing[*]})" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
