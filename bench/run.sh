#!/usr/bin/env bash
# One command: installs what is missing, builds bcdunpack in Release, runs the benchmark.
#   bash bench/run.sh [--reps N] [--disk DIR] [--only large|small|manylists] [--quick] [--keep]
# BCDUNPACK=/path/to/binary skips the build; BCDTOOL=/path/to/bcdtool adds bcdtool to it.
set -euo pipefail
cd "$(dirname "$0")/.."

case " $* " in *" -h "* | *" --help "*) exec python3 bench/bench.py --bin - --help ;; esac

need=(cc:gcc tar:tar diff:diffutils /usr/bin/time:time gnuplot:gnuplot-nox)
[[ -n ${BCDUNPACK:-} ]] || need+=(cmake:cmake c++:g++ make:make)
source bench/install-needs.sh "${need[@]}"

if [[ -z ${BCDUNPACK:-} ]]; then
    [[ -f CMakeLists.txt ]] || { echo "no CMakeLists.txt yet: set BCDUNPACK=/path/to/binary" >&2; exit 1; }
    # Tests are not needed here, and a tree mid-change may not configure them.
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build build/release --target bcdunpack bcdtool -j2
    BCDUNPACK=build/release/bcdunpack
    BCDTOOL=${BCDTOOL:-build/release/bcdtool}
fi

# bcdtool's extract and list run in the same rounds when there is one.
tool=()
[[ -n ${BCDTOOL:-} ]] && tool=(--tool "$(realpath "$BCDTOOL")")
exec python3 bench/bench.py --bin "$(realpath "$BCDUNPACK")" "${tool[@]}" "$@"
