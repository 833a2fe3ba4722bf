"""Times `bcdtool extract` against bcdunpack on one generated game, several
bcdtool builds in the same rounds (an earlier and a later one, say):

    python3 bench/tool_extract.py --unpack BIN --tool NAME=BIN [--tool NAME=BIN ...]
        [--workload small] [--reps N] [--quick] [--disk DIR] [--text]

Each run goes into a fresh empty folder; the tools take turns (round-robin)
after one untimed warm-up each, whose output trees must equal bcdunpack's.
Prints, per tool, the median wall-clock and user time and both as a ratio to
bcdunpack's (1.05 means 5% slower). On a machine shared with other work, the
user time is the steadier figure.

With --text, the game holds Shift_JIS scripts (every fourth member, see
gen.py) and each tool also runs as `extract --text` in the same rounds; the
last lines give `extract --text ÷ extract` for each.
"""
import argparse
import resource
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

import gen
from bench import fresh, same_tree, scratch_root


def timed(argv, cwd):
    """Wall-clock and user+system seconds of one run; a failure stops the bench."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    code = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL).returncode
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if code:
        sys.exit(f"FAILED: {' '.join(map(str, argv))} exited with {code}")
    return wall, after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--unpack", required=True, help="the bcdunpack binary")
    ap.add_argument("--tool", action="append", required=True, metavar="NAME=BIN",
                    help="a bcdtool binary and the name to show for it (repeatable)")
    ap.add_argument("--workload", choices=gen.WORKLOADS, default="small")
    ap.add_argument("--reps", type=int, default=11, help="timed runs per tool (default 11)")
    ap.add_argument("--quick", action="store_true", help="1/16 of the workload's size")
    ap.add_argument("--disk", metavar="DIR", help="scratch on this folder instead of /dev/shm")
    ap.add_argument("--text", action="store_true",
                    help="scripts in the game, and each tool also as extract --text")
    a = ap.parse_args()
    if a.reps < 1:
        ap.error("--reps must be at least 1")
    work = scratch_root(a.disk)
    try:
        w = gen.generate(work / "gen", a.workload, a.quick, texts=a.text)
        tools = {"bcdunpack": [str(Path(a.unpack).resolve()), w["game"]]}
        for named in a.tool:
            name, _, binary = named.partition("=")
            if not binary or name in tools:
                ap.error(f"--tool {named}: give NAME=BIN, each NAME once")
            tools[name] = [str(Path(binary).resolve()), "extract", w["game"]]
            if a.text:
                tools[f"{name} --text"] = [str(Path(binary).resolve()), "extract", "--text", w["game"]]
        warm = {t: fresh(work / f"warm-{i}") for i, t in enumerate(tools)}
        for t, argv in tools.items():
            timed(argv, warm[t])
            # --text writes the scripts as UTF-8: another tree by design.
            if t != "bcdunpack" and not t.endswith("--text") and not same_tree(warm[t], warm["bcdunpack"]):
                sys.exit(f"FAILED: {t} wrote another tree than bcdunpack")
        for d in warm.values():
            shutil.rmtree(d)
        runs = {t: [] for t in tools}
        out = work / "out"
        for i in range(a.reps):  # round-robin: drift in the machine's load hits every tool alike
            for t, argv in tools.items():
                runs[t].append(timed(argv, fresh(out)))
            print(f"rep {i + 1}/{a.reps}: " + ", ".join(f"{t} {runs[t][-1][0]:.3f}s" for t in tools),
                  flush=True)
        base_wall = statistics.median(r[0] for r in runs["bcdunpack"])
        base_user = statistics.median(r[1] for r in runs["bcdunpack"])
        print(f"\n{w['members']} members, {w['bytes'] / 2**20:.1f} MiB, {a.reps} runs per tool, medians:")
        print(f"{'tool':<16} {'wall s':>8} {'÷ bcdunpack':>12} {'user s':>8} {'÷ bcdunpack':>12} {'sys s':>8}")
        for t, r in runs.items():
            wall = statistics.median(x[0] for x in r)
            user = statistics.median(x[1] for x in r)
            system = statistics.median(x[2] for x in r)
            print(f"{t:<16} {wall:8.3f} {wall / base_wall:12.3f} {user:8.3f} "
                  f"{user / base_user if base_user else float('nan'):12.3f} {system:8.3f}")
        for t in (t for t in runs if f"{t} --text" in runs):
            plain, text = runs[t], runs[f"{t} --text"]
            wall = statistics.median(x[0] for x in text) / statistics.median(x[0] for x in plain)
            user = statistics.median(x[1] for x in text) / statistics.median(x[1] for x in plain)
            print(f"{t}: extract --text ÷ extract: wall {wall:.3f}, user {user:.3f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
