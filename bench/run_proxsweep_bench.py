#!/usr/bin/env python3
"""Times "CLEAN" of proxsweep against its floor "BAREWALK" on drawings of 10^4,
10^5 and 10^6 proxies.

Each case runs in its own cadhost process on the same drawing: no command (the
cost of loading, and of loading and saving, the drawing), "CLEAN" with CMDDIA 0 and
with CMDDIA 1, and "BAREWALK", each saved; then "CLEAN" and ten "BAREWALK" in a row
without saving, which give the cost of each command alone. Wall time, CPU time and
peak memory of each process are reported, and the commands' cost per proxy, so that
linear growth shows as a flat column. Every run must end with exit status 0 and
nothing on standard error (a contract violation fails the case).

    run_proxsweep_bench.py [--build DIR] [--sizes 10000,100000,1000000]
                           [--repeat R] [--timeout S] [--callgrind]
                           [--instructions 10000,100000]
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

from benchlib import best_of, cadhost_command, callgrind_instructions
import benchlib

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "gen_proxy_drawing.py")
FLOOR_REPEAT = 10  # "BAREWALK" runs in the no-save case: one alone is below the noise
FLOOR_CASE = "BAREWALK x%d, no save" % FLOOR_REPEAT

Case = collections.namedtuple("Case", "name modules command times sets save")
CASES = [
    Case("load", [], "", 0, {}, False),
    Case("load+save", [], "", 0, {}, True),
    Case("CLEAN CMDDIA=0", ["proxsweep"], "CLEAN", 1, {"CMDDIA": "0"}, True),
    Case("CLEAN CMDDIA=1", ["proxsweep"], "CLEAN", 1, {"CMDDIA": "1"}, True),
    Case("BAREWALK", ["barewalk"], "BAREWALK", 1, {}, True),
    Case("CLEAN, no save", ["proxsweep"], "CLEAN", 1, {"CMDDIA": "0"}, False),
    Case(FLOOR_CASE, ["barewalk"], "BAREWALK", FLOOR_REPEAT, {}, False),
    # The memory the cleaned drawing holds: "BAREWALK" reports it, and finds nothing left.
    Case("CLEAN+BAREWALK, no save", ["proxsweep", "barewalk"], "CLEAN\nBAREWALK", 1,
         {"CMDDIA": "0"}, False),
]
CLEAN_SAVED = next(c for c in CASES if c.name == "CLEAN CMDDIA=0")


def drawing_for(n, cache):
    return benchlib.drawing_for(GENERATOR, "proxies", n, cache)


def instructions(bin_dir, drawing, case, function, work):
    """Instructions spent inside one function of a case's run, counted by callgrind."""
    script = os.path.join(work, "count.scr")
    with open(script, "w") as f:
        f.write(case.command + "\n")
    return callgrind_instructions(
        cadhost_command(bin_dir, drawing, case, script, os.path.join(work, "saved.json")),
        function)


def check_output(case, n, stdout):
    """A short note when the transcript does not show every proxy treated."""
    objects, entities = n // 2, n - n // 2
    if case.command == "CLEAN" and case.sets.get("CMDDIA") == "1":
        m = re.search(r"\nTOTAL\s*\t(-?\d+)\t(-?\d+)", stdout)
        if not m:
            return "no TOTAL row"
        if (int(m.group(1)), int(m.group(2))) != (entities, objects):
            return "TOTAL %s/%s, expected %d/%d" % (m.group(1), m.group(2), entities, objects)
    if "BAREWALK" in case.command:
        if "CLEAN" in case.command:
            objects, entities = 0, 0  # nothing is left to walk after the cleaning
        walks = re.findall(r"Walked (\d+) proxy objects and (\d+) proxy entities", stdout)
        if len(walks) != case.times or any(
                (int(o), int(e)) != (objects, entities) for o, e in walks):
            return "walk counts %s" % walks[:2]
    return ""


def resident_mb(stdout):
    """The resident size that "BAREWALK" saw, in MB: what the loaded drawing holds."""
    m = re.search(r"resident (\d+) kB", stdout)
    return int(m.group(1)) / 1024 if m else None


def callgrind(bin_dir, drawing, work, top):
    """Profiles "CLEAN" on one drawing, saved, and prints the functions of highest cost."""
    script = os.path.join(work, "CLEAN.scr")
    out_file = os.path.join(work, "callgrind.out")
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file]
    cmd += cadhost_command(bin_dir, drawing, CLEAN_SAVED, script, os.path.join(work, "saved.json"))
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for flag in ("--inclusive=no", "--inclusive=yes"):
        print("\n== callgrind, CLEAN on %s, %s" % (os.path.basename(drawing), flag))
        res = subprocess.run(["callgrind_annotate", flag, out_file],
                             capture_output=True, text=True)
        lines = [l for l in res.stdout.splitlines() if l.strip()]
        start = next((i for i, l in enumerate(lines) if "file:function" in l), 0)
        for l in lines[start:start + top + 1]:
            print(l[:160])


def print_instructions(bin_dir, cache, work, sizes):
    # Without saving: the save is not counted, and under callgrind it is slow.
    clean_case = next(c for c in CASES if c.name == "CLEAN, no save")
    floor = next(c for c in CASES if c.name == "BAREWALK")._replace(save=False)
    print("\n| N | CLEAN instructions/proxy | BAREWALK instructions/proxy |")
    print("|---:|---:|---:|")
    for n in sizes:
        drawing = drawing_for(n, cache)
        clean = instructions(bin_dir, drawing, clean_case, "cleanProxies", work)
        walk = instructions(bin_dir, drawing, floor, "bareWalkCommand", work)
        print("| %d | %s | %s |" % (n, "%.0f" % (clean / n) if clean else "?",
                                    "%.0f" % (walk / n) if walk else "?"), flush=True)


def run_cases(bin_dir, cache, work, sizes, repeat, timeout):
    """Runs every case for every size; gives results and whether any run failed."""
    results = {}  # (n, case name) -> (wall, cpu, kb, resident MB) or None
    failed = False
    timed_out = set()
    for n in sizes:
        drawing = drawing_for(n, cache)
        save = os.path.join(work, "saved.json")
        for case in CASES:
            if case.name in timed_out:
                results[(n, case.name)] = None
                continue
            script = os.path.join(work, "%s_%d.scr" % (
                case.command.replace("\n", "_") or "none", case.times))
            with open(script, "w") as f:
                f.write("".join(case.command + "\n" for _ in range(case.times)))
            best, bad, timed = best_of(
                "%d %s" % (n, case.name),
                cadhost_command(bin_dir, drawing, case, script, save),
                repeat if n < 1000000 else 1, timeout,
                lambda out: check_output(case, n, out),
                lambda wall, cpu, kb, out: (wall, cpu, kb, resident_mb(out)),
                lambda best, run: run if run[0] < best[0] else best)
            failed = failed or bad
            if timed:
                timed_out.add(case.name)
            results[(n, case.name)] = best
            if best:
                print("%9d  %-22s %8.2f s  %7.0f MB" % (n, case.name, best[0], best[2] / 1024),
                      flush=True)
        if os.path.exists(save):
            os.remove(save)
    return results, failed


def print_tables(sizes, results):
    print("\n| N | run | wall s | cpu s | peak MB |")
    print("|---:|---|---:|---:|---:|")
    for n in sizes:
        for case in CASES:
            r = results.get((n, case.name))
            if r:
                print("| %d | %s | %.2f | %.2f | %.0f |" % (n, case.name, r[0], r[1], r[2] / 1024))
            else:
                print("| %d | %s | timeout | | |" % (n, case.name))

    def wall(n, name):
        r = results.get((n, name))
        return r[0] if r else None

    print("\n| N | CLEAN s | floor s | CLEAN/floor | CLEAN us/proxy | CLEAN growth "
          "| save s: drawing / cleaned | resident MB: loaded / cleaned |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|")
    prev = None
    for n in sizes:
        load, load_save = wall(n, "load"), wall(n, "load+save")
        clean, clean_saved = wall(n, "CLEAN, no save"), wall(n, "CLEAN CMDDIA=0")
        floor_run = wall(n, FLOOR_CASE)
        if None in (load, load_save, clean, clean_saved, floor_run):
            print("| %d | | | | | | | |" % n)
            prev = None
            continue
        clean_cmd = clean - load
        floor_cmd = (floor_run - load) / FLOOR_REPEAT
        ratio = "%.1f" % (clean_cmd / floor_cmd) if floor_cmd > 0.001 else "n/a"
        growth = ""
        if prev and prev[1] > 0.01:
            growth = "x%.1f for x%.0f" % (clean_cmd / prev[1], n / prev[0])
        def resident(name):
            r = results.get((n, name))
            return "%.0f" % r[3] if r and r[3] is not None else ""

        print("| %d | %.2f | %.3f | %s | %.2f | %s | %.2f / %.2f | %s / %s |" % (
            n, clean_cmd, floor_cmd, ratio, clean_cmd / n * 1e6, growth,
            load_save - load, clean_saved - clean,
            resident(FLOOR_CASE), resident("CLEAN+BAREWALK, no save")))
        prev = (n, clean_cmd)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.environ.get("BENCH_BUILD", "/work/build-bench"))
    ap.add_argument("--cache", default=None, help="folder of generated drawings")
    ap.add_argument("--sizes", default="10000,100000,1000000")
    ap.add_argument("--repeat", type=int, default=3,
                    help="runs per case below 10^6 proxies; the fastest counts")
    ap.add_argument("--timeout", type=float, default=900.0, help="seconds per run")
    ap.add_argument("--callgrind", action="store_true", help="profile CLEAN on the smallest size")
    ap.add_argument("--instructions", default="",
                    help="sizes (comma-separated) whose commands' instructions callgrind counts")
    args = ap.parse_args()

    bin_dir = os.path.join(args.build, "bin")
    for exe in ("cadhost", "proxsweep.so", "barewalk.so"):
        if not os.path.exists(os.path.join(bin_dir, exe)):
            sys.stderr.write("missing %s in %s: build with -DHOST_BUILD_BENCH=ON\n" % (exe, bin_dir))
            return 1
    cache = args.cache or os.path.join(args.build, "bench-data")
    os.makedirs(cache, exist_ok=True)
    sizes = [int(s) for s in args.sizes.split(",") if s]
    work = tempfile.mkdtemp(prefix="proxsweep-bench-")
    try:
        results, failed = run_cases(bin_dir, cache, work, sizes, args.repeat, args.timeout)
        print_tables(sizes, results)
        if args.callgrind:
            script = os.path.join(work, "CLEAN.scr")
            with open(script, "w") as f:
                f.write("CLEAN\n")
            callgrind(bin_dir, drawing_for(sizes[0], cache), work, 25)
        counted = [int(s) for s in args.instructions.split(",") if s]
        if counted:
            print_instructions(bin_dir, cache, work, counted)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
