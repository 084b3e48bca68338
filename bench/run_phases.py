#!/usr/bin/env python3
"""The phases of whole cadhost runs on large drawings, beside the anchors of the same run.

For each size, one table: the read, the command, the save, the exit and the whole
run of cadhost (its own phase times, CADHOST_PHASE_TIMES) and its peak memory, for
the drawing opened and saved with no command, the command ("CLEAN" on drawings of
proxies, "TRACELIFT" on drawings of solids) and its floor module ("BAREWALK",
"BAREWIRE"); beside them `cat` of the file and RapidJSON's own SAX parse and writer
of the same text (bench/anchor). Then the targets: speeds against the anchors, the
exit against the command, the calls of malloc in the command per item (a counting
allocator preloaded, bench/malloc_count), the heap held per item, the peak against
the heap held after the command, and with --instructions callgrind's instructions
per item inside the command and inside its floor.

Each figure is the median of --repeat runs (`cat`: the fastest). The anchors and
the runs of cadhost take turns, one round after another. A run fails (exit status 1 of the
runner) when cadhost ends with a status other than 0, writes anything on standard
error (a contract violation), or its transcript does not show every item treated.

    run_phases.py [--build DIR] [--suite proxsweep,tracelift]
                  [--proxies 10000,100000,1000000] [--solids 1000,10000,100000]
                  [--repeat R] [--timeout S] [--instructions] [--jobs J]
"""
import argparse
import collections
import concurrent.futures
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import benchlib
import run_proxsweep_bench as proxsweep
import run_tracelift_bench as tracelift

# One command under measure: its module and script, the check of its transcript
# (given the size), the function callgrind counts inside, and what an item is.
Command = collections.namedtuple("Command", "name modules script check function")
Suite = collections.namedtuple("Suite", "name generator stem unit units items command floor")


def proxsweep_check(case_name):
    case = next(c for c in proxsweep.CASES if c.name == case_name)
    return lambda n, out: proxsweep.check_output(case, n, out)


def tracelift_check(case_name):
    case = next(c for c in tracelift.CASES if c.name == case_name)
    return lambda n, out: tracelift.check_output(case, n, out)


SUITES = {
    "proxsweep": Suite(
        "proxsweep", proxsweep.GENERATOR, "proxies", "proxy", "proxies", lambda n: n,
        # CMDDIA 1 prints the TOTAL row, which the check compares with the drawing.
        Command("CLEAN", ["proxsweep"], "CLEAN\n", proxsweep_check("CLEAN CMDDIA=1"),
                "cleanProxies"),
        Command("BAREWALK", ["barewalk"], "BAREWALK\n", proxsweep_check("BAREWALK"),
                "bareWalkCommand")),
    "tracelift": Suite(
        "tracelift", tracelift.GENERATOR, "solids", "wire", "wires", lambda n: tracelift.EDGES * n,
        Command("TRACELIFT", tracelift.MODULES, "TRACELIFT\n\nALL\n\n",
                tracelift_check("TRACELIFT"), "traceliftCommand"),
        Command("BAREWIRE", tracelift.MODULES, "BAREWIRE\nALL\n\n",
                tracelift_check("BAREWIRE"), "bareWireCommand")),
}
OPEN_SAVE = Command("open+save", [], "", lambda n, out: "", None)
PHASES = ("read", "command", "save", "exit", "whole")
TARGETS = {"read": 0.5, "save": 0.5, "exit": 0.10, "mallocs": 5, "heap": 300, "peak": 1.5,
           "CLEAN": 5000, "TRACELIFT": 4400}

# One run's figures: phase name -> (wall s, cpu s, mallocs), heap label -> bytes,
# peak resident KB.
Run = collections.namedtuple("Run", "phases heaps peak_kb")


def read_phase_file(path):
    phases, heaps, peak = {}, {}, 0
    with open(path) as f:
        for line in f:
            words = line.split()
            if words[0] == "phase":
                phases[words[1]] = (float(words[2]), float(words[3]), int(words[4]),
                                    int(words[5]))
            elif words[0] == "heap":
                heaps[words[1]] = int(words[2])
            elif words[0] == "peak_kb":
                peak = int(words[1])
    return Run(phases, heaps, peak)


def median_run(runs):
    """Each figure the median of its runs."""
    phases = {name: tuple(statistics.median(r.phases[name][i] for r in runs) for i in range(4))
              for name in runs[0].phases}
    heaps = {k: statistics.median(r.heaps[k] for r in runs) for k in runs[0].heaps}
    return Run(phases, heaps, statistics.median(r.peak_kb for r in runs))


def run_cadhost(bin_dir, drawing, command, n, save, work, timeout):
    """One run of one command: its Run, or None when it failed."""
    script = os.path.join(work, "script.scr")
    with open(script, "w") as f:
        f.write(command.script)
    case = collections.namedtuple("C", "modules sets save")(command.modules, {}, True)
    cmd = benchlib.cadhost_command(bin_dir, drawing, case, script, save)
    phase_file = os.path.join(work, "phases.txt")
    env = dict(os.environ, CADHOST_PHASE_TIMES=phase_file,
               LD_PRELOAD=os.path.join(bin_dir, "libmalloc_count.so"))
    res = timed(cmd, timeout, env)
    if res is None:
        print("%s on %d: timed out after %.0f s" % (command.name, n, timeout), flush=True)
        return None
    code, out, err = res
    note = command.check(n, out)
    if code != 0 or err.strip() or note:
        print("%s on %d: exit %d %s\n%s" % (command.name, n, code, note, err[-2000:]),
              flush=True)
        return None
    return read_phase_file(phase_file)


def timed(cmd, timeout, env=None):
    """(status, stdout, stderr) of cmd, or None when it ran out of time."""
    try:
        res = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return None
    return res.returncode, res.stdout.decode(errors="replace"), res.stderr.decode(errors="replace")


def anchor_cat(path):
    """The seconds of `cat` of the file."""
    t0 = time.perf_counter()
    with open(os.devnull, "wb") as null:
        subprocess.run(["cat", path], stdout=null, check=True)
    return time.perf_counter() - t0


def anchor_json(bin_dir, args):
    """The seconds of json_anchor ARGS, and the bytes it read or wrote."""
    out = subprocess.run([os.path.join(bin_dir, "json_anchor")] + args, check=True,
                         stdout=subprocess.PIPE, text=True).stdout.split()
    return float(out[1]), int(out[0])


def instructions(bin_dir, drawing, command, work):
    """callgrind's instructions inside the command's function (not saved)."""
    script = os.path.join(work, "count_%s_%s.scr" % (command.name, os.path.basename(drawing)))
    with open(script, "w") as f:
        f.write(command.script)
    case = collections.namedtuple("C", "modules sets save")(command.modules, {}, False)
    return benchlib.callgrind_instructions(
        benchlib.cadhost_command(bin_dir, drawing, case, script, None), command.function)


def mb(size):
    return size / 1e6


def fmt(x, digits=3):
    return "" if x is None else ("%.*f" % (digits, x))


def measure_size(suite, n, bin_dir, cache, work, repeat, timeout):
    drawing = benchlib.drawing_for(suite.generator, suite.stem, n, cache)
    size = os.path.getsize(drawing)
    result = {"n": n, "items": suite.items(n), "file": size}
    commands = (OPEN_SAVE, suite.command, suite.floor)
    runs = {c.name: [] for c in commands}
    cats, parses, writes = [], [], []
    # The anchors and the runs of cadhost take turns, round by round, so that a
    # change in the machine's load falls on both alike.
    for _ in range(repeat):
        cats.append(anchor_cat(drawing))
        parses.append(anchor_json(bin_dir, ["parse", drawing])[0])
        for command in commands:
            saved = os.path.join(work, "saved_%s.json" % command.name.replace("+", "_"))
            run = run_cadhost(bin_dir, drawing, command, n, saved, work, timeout)
            if run is None:
                return None
            runs[command.name].append(run)
            result[command.name + " saved"] = os.path.getsize(saved)
            if command is suite.command:
                # The writer anchor writes the drawing that the command saved.
                seconds, result["write bytes"] = anchor_json(
                    bin_dir, ["write", saved, os.path.join(work, "anchor_written.json")])
                writes.append(seconds)
    result["cat"] = min(cats)
    result["parse"] = statistics.median(parses)
    result["write"] = statistics.median(writes)
    for command in commands:
        result[command.name] = median_run(runs[command.name])
    return result


def print_size(suite, r, counts):
    n, items, size = r["n"], r["items"], r["file"]
    cmd, floor = suite.command.name, suite.floor.name
    print("\n### %d %s (%.1f MB file, %d %s)\n" % (n, suite.stem, mb(size), items, suite.units))
    print("| run | read s | command s | save s | exit s | whole s "
          "| peak MB: read / command / save | mallocs in command |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    print("| `cat` of the file | %s | | | | | | |" % fmt(r["cat"]))
    print("| RapidJSON SAX parse | %s | | | | | | |" % fmt(r["parse"]))
    print("| RapidJSON write of %s's drawing (%.1f MB) | | | %s | | | | |" % (
        cmd, mb(r["write bytes"]), fmt(r["write"])))
    for name in (OPEN_SAVE.name, cmd, floor):
        run = r[name]
        print("| cadhost %s | %s | %s | %s | %s | %s | %s | %d |" % (
            name, *(fmt(run.phases[p][0]) for p in PHASES),
            " / ".join("%.0f" % (run.phases[p][3] / 1024) for p in ("read", "command", "save")),
            run.phases["command"][2]))
    c = r[cmd]
    read_speed = mb(size) / c.phases["read"][0]
    parse_speed = mb(size) / r["parse"]
    save_speed = mb(r[cmd + " saved"]) / c.phases["save"][0]
    write_speed = mb(r["write bytes"]) / r["write"]
    drawing_heap = c.heaps["after_read"] - c.heaps["before_read"]
    command_heap = c.heaps["after_command"]
    peak = c.peak_kb * 1024
    mallocs = c.phases["command"][2] / items
    print("\n| figure (%s run) | value | target |" % cmd)
    print("|---|---:|---:|")
    print("| read MB/s : RapidJSON parse MB/s (`cat` %.0f MB/s) | %.1f : %.1f = %.2f | >= %.2f |"
          % (mb(size) / r["cat"], read_speed, parse_speed, read_speed / parse_speed,
             TARGETS["read"]))
    print("| save MB/s : RapidJSON write MB/s | %.1f : %.1f = %.2f | >= %.2f |" % (
        save_speed, write_speed, save_speed / write_speed, TARGETS["save"]))
    print("| exit s : command s | %s : %s = %.3f | <= %.2f |" % (
        fmt(c.phases["exit"][0]), fmt(c.phases["command"][0]),
        c.phases["exit"][0] / c.phases["command"][0], TARGETS["exit"]))
    print("| calls of malloc in %s per %s | %.2f | <= %d |" % (
        cmd, suite.unit, mallocs, TARGETS["mallocs"]))
    print("| heap held as read, bytes per %s | %.0f | %s |" % (
        "proxy" if suite.name == "proxsweep" else "solid", drawing_heap / n,
        "<= %d" % TARGETS["heap"] if suite.name == "proxsweep" else ""))
    # The resident size when the modules are loaded and nothing is read yet is the
    # program's own code and libraries, not the drawing's memory.
    start = c.phases["modules"][3] * 1024 if "modules" in c.phases else 0
    print("| peak memory less the %.0f MB resident before the read : heap held after %s (MB)"
          " | %.1f : %.1f = %.2f | <= %.1f |" % (
              mb(start), cmd, mb(peak - start), mb(command_heap), (peak - start) / command_heap,
              TARGETS["peak"]))
    if counts:
        ci, fi = counts
        print("| instructions per %s in %s : in %s | %.0f : %.0f | <= %d |" % (
            suite.unit, cmd, floor, ci / items, fi / items, TARGETS[cmd]))


def print_growth(suite, results, counts):
    cmd, floor = suite.command.name, suite.floor.name
    print("\n### Growth: %s per %s\n" % (cmd, suite.unit))
    print("| N | %s us/%s | %s us/%s | read us/%s | save us/%s | exit us/%s | mallocs/%s"
          " | instructions/%s: %s / %s |" % ((cmd, suite.unit, floor, suite.unit)
                                             + (suite.unit,) * 5 + (cmd, floor)))
    print("|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in results:
        items, c, f = r["items"], r[cmd], r[floor]
        per = lambda run, p: run.phases[p][0] / items * 1e6
        ic = counts.get(r["n"])
        print("| %d | %.3f | %.3f | %.3f | %.3f | %.3f | %.2f | %s |" % (
            r["n"], per(c, "command"), per(f, "command"), per(c, "read"), per(c, "save"),
            per(c, "exit"), c.phases["command"][2] / items,
            "%.0f / %.0f" % (ic[0] / items, ic[1] / items) if ic else ""))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.environ.get("BENCH_BUILD", "/work/build-bench"))
    ap.add_argument("--cache", default=None, help="folder of generated drawings")
    ap.add_argument("--suite", default="proxsweep,tracelift")
    ap.add_argument("--proxies", default="10000,100000,1000000")
    ap.add_argument("--solids", default="1000,10000,100000")
    ap.add_argument("--repeat", type=int, default=3, help="runs per figure; the median counts")
    ap.add_argument("--timeout", type=float, default=900.0, help="seconds per run")
    ap.add_argument("--instructions", action="store_true",
                    help="count the instructions inside the commands with callgrind (slow)")
    ap.add_argument("--jobs", type=int, default=4, help="callgrind runs at once")
    args = ap.parse_args()
    bin_dir = os.path.join(args.build, "bin")
    for tool in ("cadhost", "json_anchor", "libmalloc_count.so", "../modules/barewalk.so",
                 "../modules/barewire.so"):
        if not os.path.exists(os.path.join(bin_dir, tool)):
            sys.stderr.write("no %s in %s: build with -DHOST_BUILD_BENCH=ON\n" % (tool, bin_dir))
            return 1
    cache = args.cache or os.path.join(args.build, "bench-data")
    os.makedirs(cache, exist_ok=True)
    failed = False
    work = tempfile.mkdtemp(prefix="phases-")
    try:
        for name in args.suite.split(","):
            suite = SUITES[name]
            sizes = [int(s) for s in (args.proxies if name == "proxsweep"
                                      else args.solids).split(",") if s]
            for n in sizes:  # made before anything is timed or counted
                benchlib.drawing_for(suite.generator, suite.stem, n, cache)
            # callgrind counts run beside the timed runs (they are free of the
            # machine's load; the times are not, and say so in docs/speed.md).
            pool = concurrent.futures.ThreadPoolExecutor(max(1, args.jobs))
            futures = {}
            if args.instructions:
                futures = {(n, c.name): pool.submit(
                    instructions, bin_dir,
                    benchlib.drawing_for(suite.generator, suite.stem, n, cache), c, work)
                    for n in sizes for c in (suite.command, suite.floor)}
            results = []
            for n in sizes:
                r = measure_size(suite, n, bin_dir, cache, work, args.repeat, args.timeout)
                if r is None:
                    failed = True
                    break
                results.append(r)
            counts = {}
            for n in sizes:
                if (n, suite.command.name) not in futures:
                    continue
                ci = futures[(n, suite.command.name)].result()
                fi = futures[(n, suite.floor.name)].result()
                if ci and fi:
                    counts[n] = (ci, fi)
            pool.shutdown()
            print("\n## %s" % suite.command.name, flush=True)
            for r in results:
                print_size(suite, r, counts.get(r["n"]))
            if results:
                print_growth(suite, results, counts)
            sys.stdout.flush()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
