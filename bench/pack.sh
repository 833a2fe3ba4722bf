#!/usr/bin/env bash
# One command: builds bcdpack and bcdunpack in Release, then times bcdpack
# against cp, GNU tar cf and a C floor (bench/pack_bench.py).
#   bash bench/pack.sh [--reps N] [--disk DIR] [--only large|small] [--quick] [--baseline BIN] [--text]
# BCDPACK, BCDUNPACK and BCDTOOL=/path/to/binary skip the build. --text times
# pack --text of an unchanged tree extracted with --text against plain pack.
set -euo pipefail
cd "$(dirname "$0")/.."

need=(cc:gcc tar:tar /usr/bin/time:time)
[[ -n ${BCDPACK:-} && -n ${BCDUNPACK:-} && -n ${BCDTOOL:-} ]] || need+=(cmake:cmake c++:g++ make:make)
source bench/install-needs.sh "${need[@]}"

if [[ -z ${BCDPACK:-} || -z ${BCDUNPACK:-} || -z ${BCDTOOL:-} ]]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build build/release --target bcdpack bcdunpack bcdtool -j2
    BCDPACK=build/release/bcdpack BCDUNPACK=build/release/bcdunpack BCDTOOL=build/release/bcdtool
fi

exec python3 bench/pack_bench.py --pack "$(realpath "$BCDPACK")" --unpack "$(realpath "$BCDUNPACK")" \
    --tool "$(realpath "$BCDTOOL")" "$@"
