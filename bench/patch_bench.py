"""Times bcdtool's patch create, patch apply, diff and list --hash on the
bench's large and small games with one member in ten changed, next to the
limits each has (all in one run, the page cache warm):

  create      / openssl dgst -sha256 of both games' archives
  apply       / cp of the archives it touches + openssl dgst -sha256 of them
  diff        / openssl dgst -sha256 of both games' archives
  list --hash / openssl dgst -sha256 of the game's archives

    python3 bench/patch_bench.py BCDTOOL [--full] [--rounds N]

--full uses the bench's full-size workloads (a 1 GiB archive); the default
is the quick ones (1/16 of the bytes, same shape). Prints a Markdown table.
"""
import argparse
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen  # noqa: E402


def change_one_in_ten(game, modified):
    """MODIFIED: GAME with every tenth member's bytes replaced (same sizes)."""
    shutil.copytree(game, modified)
    for listing in sorted(Path(modified).glob("*.bcl")):
        lines = listing.read_text(encoding="ascii").split("\n")
        archive = Path(modified) / lines[1]
        records = [(int(lines[i + 1]), int(lines[i + 2])) for i in range(2, len(lines) - 2, 3)]
        with open(archive, "r+b") as arc:
            for n, (offset, size) in enumerate(records):
                if n % 10 == 0 and size > 0:
                    arc.seek(offset)
                    flipped = bytes((b ^ 0x5A) for b in arc.read(min(size, 4096)))
                    arc.seek(offset)  # the read moved past the bytes to replace
                    arc.write(flipped)


def timed(argv, cwd=None):
    start = time.perf_counter()
    subprocess.run(argv, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def measure(tool, workload, quick, rounds, scratch):
    root = Path(scratch) / workload
    description = gen.generate(root, workload, quick)
    orig = Path(description["game"])
    mod = root / "mod"
    change_one_in_ten(orig, mod)
    orig_archives = sorted(str(p) for p in orig.glob("*.bcd"))
    mod_archives = sorted(str(p) for p in mod.glob("*.bcd"))
    patch = root / "p.bcdpatch"
    player = root / "player"
    shutil.copytree(orig, player)
    copy_target = root / "copy"
    times = {k: [] for k in ("create", "sha_both", "apply", "cp_sha", "diff", "hash", "sha_one")}
    for _ in range(rounds + 1):  # the first round warms the cache and is dropped
        t = {}
        t["create"] = timed([tool, "patch", "create", "-o", str(patch), str(orig), str(mod)])
        t["sha_both"] = timed(["openssl", "dgst", "-sha256"] + orig_archives + mod_archives)
        t["apply"] = timed([tool, "patch", "apply", str(patch), str(player)])
        subprocess.run([tool, "patch", "undo", str(patch), str(player)], check=True,
                       stdout=subprocess.DEVNULL)
        start = time.perf_counter()
        for archive in orig_archives:
            shutil.copyfile(archive, copy_target)
        subprocess.run(["openssl", "dgst", "-sha256"] + orig_archives, check=True,
                       stdout=subprocess.DEVNULL)
        t["cp_sha"] = time.perf_counter() - start
        diff = subprocess.run([tool, "diff", str(orig), str(mod)], stdout=subprocess.DEVNULL)
        assert diff.returncode == 1, "diff must find the changed members"
        t["diff"] = timed([tool, "diff", str(orig), str(orig)])
        t["hash"] = timed([tool, "list", "--hash", str(orig)])
        t["sha_one"] = timed(["openssl", "dgst", "-sha256"] + orig_archives)
        if _ > 0:
            for key, value in t.items():
                times[key].append(value)
    copy_target.unlink(missing_ok=True)
    med = {k: statistics.median(v) for k, v in times.items()}
    return [
        (workload, "patch create", med["create"], "openssl dgst both games", med["sha_both"], 1.5),
        (workload, "patch apply", med["apply"], "cp + openssl dgst", med["cp_sha"], 1.3),
        (workload, "diff", med["diff"], "openssl dgst both games", med["sha_both"], 1.2),
        (workload, "list --hash", med["hash"], "openssl dgst", med["sha_one"], 1.2),
    ]


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("tool")
    ap.add_argument("--full", action="store_true")
    ap.add_argument("--rounds", type=int, default=3)
    args = ap.parse_args()
    base = "/dev/shm" if Path("/dev/shm").is_dir() else None
    rows = []
    with tempfile.TemporaryDirectory(prefix="bcdpatch-bench.", dir=base) as scratch:
        for workload in ("large", "small"):
            rows += measure(str(Path(args.tool).resolve()), workload, not args.full, args.rounds,
                            scratch)
    print("| game | command | s | limit | s | ratio | target |")
    print("|---|---|---|---|---|---|---|")
    for workload, name, t, peer, p, target in rows:
        print(f"| {workload} | {name} | {t:.3f} | {peer} | {p:.3f} | {t / p:.2f}x | {target}x |")


if __name__ == "__main__":
    main()
