"""Times bcdpack (folder mode) against cp and GNU tar cf of the same files,
and a C floor that only reads them into one buffer and writes one stream;
writes a Markdown report. Normally started by bench/pack.sh.

The folders come from bench/gen.py's game directories, extracted with
bcdunpack: members back to back in name order, so the packed archive must
equal the generated one byte for byte, which is checked before timing."""
import argparse
import filecmp
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

import bench
import gen

HERE = Path(__file__).resolve().parent
WORKLOADS = {"large": ["cp", "floor"], "small": ["tar", "floor"]}


def parse_args():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--pack", required=True, help="the bcdpack binary")
    ap.add_argument("--unpack", required=True, help="the bcdunpack binary, to make the folders")
    ap.add_argument("--reps", type=int, default=5, help="timed runs per tool (default 5)")
    ap.add_argument("--disk", metavar="DIR", help="scratch on this folder instead of /dev/shm")
    ap.add_argument("--only", choices=WORKLOADS, action="append", help="run only this workload")
    ap.add_argument("--quick", action="store_true", help="1/16 sizes, results to pack-results-quick.md")
    ap.add_argument("--text", action="store_true",
                    help="scripts in the games; time bcdpack --text -l of a tree extracted with "
                         "--text against bcdpack -l (needs --tool)")
    ap.add_argument("--tool", metavar="BIN", help="the bcdtool binary, to extract with --text")
    ap.add_argument("--baseline", metavar="BIN",
                    help="time another bcdpack (an earlier build) in the same rounds, in folder "
                         "and template mode, as the rows baseline and baseline -l")
    a = ap.parse_args()
    if a.reps < 1:
        ap.error("--reps must be at least 1")
    if a.text and not a.tool:
        ap.error("--text needs --tool BIN")
    return a


def make_folder(work, name, unpack, quick, tool=None):
    w = gen.generate(work / name, name, quick, texts=tool is not None)
    subprocess.run([str(unpack), w["game"]], cwd=work / name, stdout=subprocess.DEVNULL, check=True)
    if tool:
        subprocess.run([str(tool), "extract", "-q", "--text", "--flat", "-o", "text", w["game"]],
                       cwd=work / name, stdout=subprocess.DEVNULL, check=True)
        w["text_folder"] = work / name / "text" / "data"
    folder = work / name / "data"
    files = sorted(p.name for p in folder.iterdir())
    (work / name / "files").write_text("".join(f"{folder / f}\n" for f in files))
    w["folder"], w["files"] = folder, work / name / "files"
    return w


def tools_for(w, name, binaries):
    folder = w["folder"]
    template = str(Path(w["game"]) / "data.bcl")
    all_tools = {
        "bcdpack": [str(binaries["bcdpack"]), "-o", ".", str(folder)],
        "bcdpack -l": [str(binaries["bcdpack"]), "-o", ".", "-l", template, str(folder)],
        "cp": ["cp", "-r", str(folder), "."],
        "tar": ["tar", "-cf", "out.tar", "-C", str(folder.parent), folder.name],
        "floor": [str(binaries["floor"]), str(w["files"]), "out.bcd"],
    }
    if "text_folder" in w:
        all_tools["bcdpack --text -l"] = [str(binaries["bcdpack"]), "--text", "-o", ".", "-l",
                                          template, str(w["text_folder"])]
    if "baseline" in binaries:
        all_tools["baseline"] = [str(binaries["baseline"]), "-o", ".", str(folder)]
        all_tools["baseline -l"] = [str(binaries["baseline"]), "-o", ".", "-l", template, str(folder)]
    chosen = ["bcdpack", *WORKLOADS[name]]
    if "text_folder" in w:
        chosen += ["bcdpack -l", "bcdpack --text -l"]
    if "baseline" in binaries:
        chosen += [t for t in ["bcdpack -l", "baseline", "baseline -l"] if t not in chosen]
    return {t: all_tools[t] for t in chosen}


def check(w, tools, work):
    for t in (t for t in ("bcdpack", "bcdpack -l", "bcdpack --text -l") if t in tools):
        out = bench.fresh(work / "check")
        bench.run(tools[t], out)
        if not filecmp.cmp(out / "data.bcd", w["archives"][0], shallow=False):
            sys.exit(f"FAILED: {t}'s archive differs from the generated one ({w['name']})")
        shutil.rmtree(out)
        print(f"  {t}: the archive equals the generated one", flush=True)


def section(w, times, rss):
    mib = w["bytes"] / 2**20
    ours = statistics.median(times["bcdpack"])
    rows = [f"### {w['name']}: {w['members']:,} files, {mib:,.0f} MiB", "",
            "| tool | median s | min–max s | bcdpack ÷ tool | MiB/s | peak RSS MiB |",
            "|---|---:|---:|---:|---:|---:|"]
    for t, ts in times.items():
        med = statistics.median(ts)
        rows.append(f"| {t} | {med:.3f} | {min(ts):.3f}–{max(ts):.3f} | {ours / med:.2f} "
                    f"| {mib / med:,.0f} | {rss[t]:.1f} |")
    if "bcdpack --text -l" in times:
        ratio = statistics.median(times["bcdpack --text -l"]) / statistics.median(times["bcdpack -l"])
        rows += ["", f"pack --text of the unchanged tree extracted with --text ÷ pack -l of the "
                     f"plain one: {ratio:.3f}"]
    return "\n".join(rows) + "\n"


def main():
    a = parse_args()
    work = bench.scratch_root(a.disk)
    print(f"scratch: {work}", flush=True)
    try:
        binaries = {"bcdpack": work / "bcdpack", "floor": work / "pack_floor"}
        shutil.copy2(a.pack, binaries["bcdpack"])
        if a.baseline:
            binaries["baseline"] = work / "baseline"
            shutil.copy2(a.baseline, binaries["baseline"])
        subprocess.run(["cc", "-O2", "-o", str(binaries["floor"]), str(HERE / "pack_floor.c")],
                       check=True)
        sections = []
        for name in a.only or WORKLOADS:
            print(f"{name}: generating", flush=True)
            w = make_folder(work, name, a.unpack, a.quick, a.tool if a.text else None)
            tools = tools_for(w, name, binaries)
            check(w, tools, work)
            rss = {t: bench.peak_rss(argv, bench.fresh(work / "warm")) for t, argv in tools.items()}
            times = {t: [] for t in tools}
            for i in range(a.reps):  # round-robin, so drift in load hits every tool alike
                for t, argv in tools.items():
                    times[t].append(bench.run(argv, bench.fresh(work / "out")))
                print(f"  rep {i + 1}/{a.reps}: " +
                      ", ".join(f"{t} {times[t][-1]:.3f}s" for t in tools), flush=True)
            shutil.rmtree(work / name)
            sections.append(section(w, times, rss))
        report = "\n".join(["# bcdpack benchmark", "", *bench.machine_lines(work),
                            f"- method: {a.reps} timed runs per tool{' (--quick sizes)' if a.quick else ''}, "
                            "alternated round-robin, each into a fresh empty folder, page cache warm "
                            "(one untimed warm-up each, which also gives the peak RSS); wall-clock time",
                            "", *sections])
        out = HERE / ("pack-results-quick.md" if a.quick else
                      "pack-text-results.md" if a.text else "pack-results.md")
        out.write_text(report)
        print("\n" + report + f"\nwrote {out}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
