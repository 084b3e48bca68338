#!/usr/bin/env python3
"""Times "TRACELIFT" of tracelift against its floor "BAREWIRE" on drawings of 10^3,
10^4 and 10^5 solids of twelve edges each.

Each case runs in its own cadhost process on the same drawing, with both modules
loaded: no command (the cost of loading, and of loading and saving, the drawing),
"TRACELIFT" over ALL and "BAREWIRE" over ALL, each once saved and once not. The
command's own cost is its unsaved run less the load; the save of the wires is its
saved run less its unsaved one. Wall time, CPU time and peak memory of each process
are reported, and the commands' cost per wire, so that linear growth shows as a
flat column; where perf can count instructions, they are reported as well. Every
run must end with exit status 0 and nothing on standard error (a contract
violation fails the case), the floor must report 12 N wires, and the drawings that
"TRACELIFT" and "BAREWIRE" save must be the same file.

    run_tracelift_bench.py [--build DIR] [--sizes 1000,10000,100000]
                           [--repeat R] [--timeout S] [--instructions 1000,10000]
                           [--profile N]
"""
import argparse
import collections
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile

import benchlib
from benchlib import best_of, cadhost_command, callgrind_instructions

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "gen_solid_drawing.py")
EDGES = 12  # every solid of the drawing is a box
MODULES = ["tracelift", "barewire"]
# Return at "Assembly/<Select>" chooses the selection walk; ALL, then Return ends it.
# "BARESTATS" before and after the command prints the clocks and the heap in use:
# the command's own time, without the start of the process, the load and the save,
# and the memory that the drawing and its wires hold, without the peaks.
STATS = "BARESTATS\n"
TRACELIFT = STATS + "TRACELIFT\n\nALL\n\n" + STATS
BAREWIRE = STATS + "BAREWIRE\nALL\n\n" + STATS

Case = collections.namedtuple("Case", "name script save modules sets")
# One case's figures: the process's seconds and peak MB, the heap in use at the end
# of the script in MB, the command's own seconds (wall and cpu, between the two
# "BARESTATS"), the process's instructions (None where uncounted).
Run = collections.namedtuple("Run", "wall cpu peak heap cmd_wall cmd_cpu instructions")
CASES = [
    Case("load", STATS, False, MODULES, {}),
    Case("load+save", STATS, True, MODULES, {}),
    Case("TRACELIFT", TRACELIFT, True, MODULES, {}),
    Case("BAREWIRE", BAREWIRE, True, MODULES, {}),
    Case("TRACELIFT, no save", TRACELIFT, False, MODULES, {}),
    Case("BAREWIRE, no save", BAREWIRE, False, MODULES, {}),
]
# The frames of cadhost around every command, left out of a profile.
HOST_FRAMES = ("libc-start", "ld-linux", "(below main)", "HostSession::", " main [")
# Texts of the copier that tell of a wire not made, or a transform changed.
TROUBLE = ("Failed", "Unexpected", "Nonuniform", "failed")


def drawing_for(n, cache):
    return benchlib.drawing_for(GENERATOR, "solids", n, cache)


def perf_counts():
    """perf stat's counter of user-space instructions, where this machine has one."""
    if not shutil.which("perf"):
        return False
    res = subprocess.run(["perf", "stat", "-x,", "-e", "instructions:u", "true"],
                         capture_output=True, text=True)
    return res.returncode == 0 and re.match(r"\d+,", res.stderr.strip()) is not None


def perf_instructions(path):
    with open(path) as f:
        for line in f:
            m = re.match(r"(\d+),", line)
            if m and "instructions" in line:
                return int(m.group(1))
    return None


def check_output(case, n, stdout):
    """A short note when the transcript does not show every wire made."""
    if case.script.startswith("TRACELIFT"):
        if "Copy wireframe from Assembly/<Select>: " not in stdout:
            return "no TRACELIFT prompt"
        bad = [t for t in TROUBLE if t in stdout]
        if bad:
            return "transcript says %r" % bad
    if case.script.startswith("BAREWIRE"):
        m = re.search(r"Barewire: (\d+) wires from (\d+) solids, (\d+) failed", stdout)
        if not m or (int(m.group(1)), int(m.group(2)), int(m.group(3))) != (EDGES * n, n, 0):
            return "floor counts %s, expected %d wires from %d solids" % (
                m.groups() if m else None, EDGES * n, n)
    return ""


def stats(stdout):
    """(heap MB at the end, command wall s, command cpu s) from what "BARESTATS"
    printed; the command's seconds run from the end of the first print to the start
    of the last, and are None without a second print."""
    found = re.findall(r"Stats: clock ([\d.]+) to ([\d.]+) s, cpu ([\d.]+) to ([\d.]+) s, "
                       r"resident \d+ kB, heap in use (\d+) kB", stdout)
    if not found:
        return None, None, None
    first, last = found[0], found[-1]
    heap = int(last[4]) / 1024
    if len(found) < 2:
        return heap, None, None
    return heap, float(last[0]) - float(first[1]), float(last[2]) - float(first[3])


def first_difference(a, b):
    """Where two files first differ, with a little of each around it."""
    chunk = 1 << 20
    with open(a, "rb") as fa, open(b, "rb") as fb:
        offset = 0
        while True:
            da, db = fa.read(chunk), fb.read(chunk)
            if da != db or not da:
                break
            offset += len(da)
    i = next((k for k in range(min(len(da), len(db))) if da[k] != db[k]), min(len(da), len(db)))
    return "at byte %d: %r / %r" % (offset + i, da[max(0, i - 60):i + 60],
                                    db[max(0, i - 60):i + 60])


def run_cases(bin_dir, cache, work, sizes, repeat, timeout, counting):
    """Runs every case for every size; gives results and whether any run failed."""
    results = {}  # (n, case name) -> Run (the least of each over the repeats) or None
    failed = False
    timed_out = set()
    for n in sizes:
        drawing = drawing_for(n, cache)
        for case in CASES:
            if case.name in timed_out:
                results[(n, case.name)] = None
                continue
            script = os.path.join(work, "%s.scr" % case.name.split(",")[0].replace("+", "_"))
            with open(script, "w") as f:
                f.write(case.script)
            save = os.path.join(work, "saved_%s.json" % case.name.split(",")[0])
            counter = os.path.join(work, "perf.txt")
            wrap = (["perf", "stat", "-x,", "-e", "instructions:u", "-o", counter, "--"]
                    if counting else [])
            best, bad, timed = best_of(
                "%d %s" % (n, case.name),
                cadhost_command(bin_dir, drawing, case, script, save),
                repeat if n < 100000 else min(repeat, 3), timeout,
                lambda out: check_output(case, n, out),
                lambda wall, cpu, kb, out: Run(
                    wall, cpu, kb / 1024, *stats(out),
                    perf_instructions(counter) if counting else None),
                lambda best, run: Run(*(
                    min(a, b) if a is not None and b is not None else a
                    for a, b in zip(best, run))),
                wrap)
            failed = failed or bad
            if timed:
                timed_out.add(case.name)
            results[(n, case.name)] = best
            if best:
                print("%9d  %-20s %8.2f s  %7.2f s cpu  %7.0f MB peak" % (
                    n, case.name, best.wall, best.cpu, best.peak), flush=True)
        traced = os.path.join(work, "saved_TRACELIFT.json")
        floor = os.path.join(work, "saved_BAREWIRE.json")
        if os.path.exists(traced) and os.path.exists(floor):
            if not filecmp.cmp(traced, floor, shallow=False):
                failed = True
                print("%d: TRACELIFT and BAREWIRE saved different drawings, %s"
                      % (n, first_difference(traced, floor)), flush=True)
            else:
                print("%9d  TRACELIFT and BAREWIRE saved the same drawing (%.1f MB)"
                      % (n, os.path.getsize(traced) / 1e6), flush=True)
        for path in (traced, floor, os.path.join(work, "saved_load+save.json")):
            if os.path.exists(path):
                os.remove(path)
    return results, failed


def print_tables(sizes, results):
    counted = any(r and r.instructions for r in results.values())
    print("\n| N | run | wall s | cpu s | peak MB | heap MB | command s: wall / cpu |" +
          (" instructions |" if counted else ""))
    print("|---:|---|---:|---:|---:|---:|---:|" + ("---:|" if counted else ""))
    for n in sizes:
        for case in CASES:
            r = results.get((n, case.name))
            if not r:
                print("| %d | %s | timeout | | | | |" % (n, case.name))
                continue
            command = "%.4f / %.4f" % (r.cmd_wall, r.cmd_cpu) if r.cmd_wall is not None else ""
            extra = (" %d |" % r.instructions if r.instructions else " |") if counted else ""
            print("| %d | %s | %.2f | %.2f | %.0f | %.1f | %s |%s" % (
                n, case.name, r.wall, r.cpu, r.peak, r.heap or 0, command, extra))

    print("\n| N | wires | TRACELIFT s | BAREWIRE s | TRACELIFT/BAREWIRE "
          "| TRACELIFT us/wire: wall / cpu | BAREWIRE us/wire: wall / cpu | TRACELIFT growth "
          "| load s | save s: drawing / with wires | heap MB: drawing / wires | bytes/wire "
          "| peak MB: load / saved |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    prev = None
    for n in sizes:
        load, load_save, saved, traced, floor_saved, floor = (results.get((n, name)) for name in (
            "load", "load+save", "TRACELIFT", "TRACELIFT, no save", "BAREWIRE",
            "BAREWIRE, no save"))
        if None in (load, load_save, saved, traced, floor_saved, floor) or None in (
                traced.cmd_wall, floor.cmd_wall, load.heap, traced.heap):
            print("| %d |%s" % (n, " |" * 12))
            prev = None
            continue
        wires = EDGES * n
        # The command runs the same whether the drawing is saved after it or not:
        # the least of both runs is the least disturbed by the machine's other work.
        cmd = min(traced.cmd_wall, saved.cmd_wall)
        cmd_cpu = min(traced.cmd_cpu, saved.cmd_cpu)
        floor_cmd = min(floor.cmd_wall, floor_saved.cmd_wall)
        floor_cpu = min(floor.cmd_cpu, floor_saved.cmd_cpu)
        growth = "x%.1f for x%.0f" % (cmd / prev[1], n / prev[0]) if prev else ""
        wire_heap = traced.heap - load.heap
        print("| %d | %d | %.3f | %.3f | %.2f | %.2f / %.2f | %.2f / %.2f | %s | %.2f "
              "| %.2f / %.2f | %.1f / %.1f | %.0f | %.0f / %.0f |" % (
                  n, wires, cmd, floor_cmd, cmd / floor_cmd,
                  cmd / wires * 1e6, cmd_cpu / wires * 1e6,
                  floor_cmd / wires * 1e6, floor_cpu / wires * 1e6, growth, load.wall,
                  load_save.wall - load.wall, saved.wall - traced.wall,
                  load.heap, wire_heap, wire_heap * 1024 * 1024 / wires,
                  load.peak, saved.peak))
        prev = (n, cmd)

    if counted:
        print("\n| N | TRACELIFT instructions/wire | BAREWIRE instructions/wire |")
        print("|---:|---:|---:|")
        for n in sizes:
            load, traced, floor = (results.get((n, name)) for name in (
                "load", "TRACELIFT, no save", "BAREWIRE, no save"))
            if None in (load, traced, floor):
                continue
            print("| %d | %.0f | %.0f |" % (
                n, (traced.instructions - load.instructions) / (EDGES * n),
                (floor.instructions - load.instructions) / (EDGES * n)))


def print_instructions(bin_dir, cache, work, sizes):
    """Callgrind's count of the instructions inside each command, per wire."""
    traced = next(c for c in CASES if c.name == "TRACELIFT, no save")
    floor = next(c for c in CASES if c.name == "BAREWIRE, no save")
    print("\n| N | TRACELIFT instructions/wire | BAREWIRE instructions/wire |")
    print("|---:|---:|---:|")
    for n in sizes:
        drawing = drawing_for(n, cache)
        counts = []
        for case, function in ((traced, "traceliftCommand"), (floor, "bareWireCommand")):
            script = os.path.join(work, "count.scr")
            with open(script, "w") as f:
                f.write(case.script)
            counts.append(callgrind_instructions(
                cadhost_command(bin_dir, drawing, case, script, None), function))
        print("| %d | %s | %s |" % (n, *("%.0f" % (c / (EDGES * n)) if c else "?"
                                         for c in counts)), flush=True)


def profile(bin_dir, cache, work, n, top):
    """Where "TRACELIFT" and "BAREWIRE" spend their instructions on the drawing of n
    solids: callgrind inside each command, the functions of highest inclusive cost."""
    for name, function in (("TRACELIFT, no save", "traceliftCommand"),
                           ("BAREWIRE, no save", "bareWireCommand")):
        case = next(c for c in CASES if c.name == name)
        script = os.path.join(work, "profile.scr")
        with open(script, "w") as f:
            f.write(case.script)
        out_file = os.path.join(work, "callgrind.out")
        cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file,
               "--toggle-collect=*%s*" % function]
        cmd += cadhost_command(bin_dir, drawing_for(n, cache), case, script, None)
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        print("\n== callgrind, inside %s on %d solids, inclusive" % (function, n))
        res = subprocess.run(["callgrind_annotate", "--inclusive=yes", out_file],
                             capture_output=True, text=True)
        lines = [l for l in res.stdout.splitlines() if l.strip()]
        start = next((i for i, l in enumerate(lines) if "file:function" in l), 0)
        frames = [l.replace("???:", "") for l in lines[start + 1:]]
        for l in [l for l in frames if not any(f in l for f in HOST_FRAMES)][:top]:
            print(l[:150])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.environ.get("BENCH_BUILD", "/work/build-bench"))
    ap.add_argument("--cache", default=None, help="folder of generated drawings")
    ap.add_argument("--sizes", default="1000,10000,100000")
    ap.add_argument("--repeat", type=int, default=5,
                    help="runs per case (at most 3 from 10^5 up); the least of each figure counts")
    ap.add_argument("--timeout", type=float, default=900.0, help="seconds per run")
    ap.add_argument("--instructions", default="",
                    help="sizes (comma-separated) whose commands' instructions callgrind counts")
    ap.add_argument("--profile", type=int, default=0,
                    help="a size on which callgrind shows where each command spends its time")
    args = ap.parse_args()

    bin_dir = os.path.join(args.build, "bin")
    for exe in ["cadhost"] + [m + ".so" for m in MODULES]:
        if not os.path.exists(os.path.join(bin_dir, exe)):
            sys.stderr.write("missing %s in %s: build with -DHOST_BUILD_BENCH=ON\n" % (exe, bin_dir))
            return 1
    cache = args.cache or os.path.join(args.build, "bench-data")
    os.makedirs(cache, exist_ok=True)
    sizes = [int(s) for s in args.sizes.split(",") if s]
    work = tempfile.mkdtemp(prefix="tracelift-bench-")
    try:
        results, failed = run_cases(bin_dir, cache, work, sizes, args.repeat, args.timeout,
                                    perf_counts())
        print_tables(sizes, results)
        counted = [int(s) for s in args.instructions.split(",") if s]
        if counted:
            print_instructions(bin_dir, cache, work, counted)
        if args.profile:
            profile(bin_dir, cache, work, args.profile, 30)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
