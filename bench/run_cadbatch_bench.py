#!/usr/bin/env python3
"""Drawings per second of cadbatch for 1, 2, 4 and all cores on the same set.

The set is COUNT copies of the benchmark drawing of N proxies (gen_proxy_drawing.py);
every drawing is cleaned ("CLEAN", saved under a scratch --out). For each number of
jobs the fastest of --repeat runs counts; the speedup is the rate over the rate of
one job, its efficiency the speedup over the number of jobs. --read-threads picks
how each cadhost reads its drawing (through CADBATCH_READ_THREADS): "auto" as
cadbatch chooses (one read thread when every core runs a drawing), "0" cadhost's
parse thread always, "1" the main thread alone; several, comma-separated, are
measured in turn at each number of jobs. A run fails (exit status 1 of the runner)
when a drawing is not done or the report does not show the drawing's N proxies
before and none after.
"""
import argparse
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchlib import drawing_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def cores():
    return len(os.sched_getaffinity(0))


def make_set(drawing, count, folder):
    """count names of one drawing (links: the run only reads its inputs)."""
    os.makedirs(folder)
    for i in range(count):
        target = os.path.join(folder, "d%04d.json" % i)
        try:
            os.link(drawing, target)
        except OSError:
            shutil.copy(drawing, target)


def check_report(path, count, proxies):
    rows = [json.loads(line) for line in open(path) if line.strip()]
    problems = []
    if len(rows) != count:
        problems.append("%d rows for %d drawings" % (len(rows), count))
    for row in rows:
        before = sum(c["entities"] + c["objects"] for c in (row["before"] or {}).values())
        after = sum(c["entities"] + c["objects"] for c in (row["after"] or {}).values())
        if row["outcome"] != "done" or before != proxies or after != 0:
            problems.append("%s: %s, %d proxies before, %d after" %
                            (row["path"], row["outcome"], before, after))
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.environ.get("BENCH_BUILD", "/work/build-bench"))
    ap.add_argument("--cache", default=None, help="folder of generated drawings")
    ap.add_argument("--proxies", type=int, default=10000, help="proxies per drawing")
    ap.add_argument("--count", type=int, default=0,
                    help="drawings in the set (default: 4 for every core)")
    ap.add_argument("--jobs", default="", help="comma-separated (default: 1,2,4,cores)")
    ap.add_argument("--repeat", type=int, default=3, help="the fastest of this many runs counts")
    ap.add_argument("--read-threads", default="auto",
                    help="comma-separated: auto (cadbatch's choice), 0 (a parse thread), 1 (none)")
    args = ap.parse_args()
    modes = args.read_threads.split(",")
    if any(m not in ("auto", "0", "1") for m in modes):
        ap.error("--read-threads takes auto, 0 and 1")

    bin_dir = os.path.join(os.path.abspath(args.build), "bin")
    n_cores = cores()
    jobs = [int(j) for j in args.jobs.split(",")] if args.jobs else \
        sorted({j for j in (1, 2, 4, n_cores) if j <= n_cores})
    count = args.count or 4 * n_cores
    cache = args.cache or os.path.join(args.build, "bench-data")
    os.makedirs(cache, exist_ok=True)
    drawing = drawing_for(os.path.join(HERE, "gen_proxy_drawing.py"), "proxies", args.proxies,
                          cache)
    work = tempfile.mkdtemp(prefix="cadbatch_bench_")
    failed = False
    try:
        make_set(drawing, count, os.path.join(work, "set"))
        with open(os.path.join(work, "clean.scr"), "w") as f:
            f.write("CLEAN\n")
        print("set: %d drawings of %d proxies (%.1f MB each); %d cores; load average %.1f" %
              (count, args.proxies, os.path.getsize(drawing) / 1e6, n_cores, os.getloadavg()[0]),
              flush=True)
        def run_once(j, mode):
            """Wall and CPU seconds of one cadbatch run; None when it failed."""
            env = dict(os.environ)
            env.pop("CADBATCH_READ_THREADS", None)
            if mode != "auto":
                env["CADBATCH_READ_THREADS"] = mode
            shutil.rmtree(os.path.join(work, "out"), True)
            cmd = [os.path.join(bin_dir, "cadbatch"), "--jobs", str(j), "--load", "proxsweep",
                   "--script", "clean.scr", "--out", "out", "--report", "r.jsonl", "set"]
            used = resource.getrusage(resource.RUSAGE_CHILDREN)
            t0 = time.perf_counter()
            proc = subprocess.run(cmd, cwd=work, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
            wall = time.perf_counter() - t0
            now = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (now.ru_utime + now.ru_stime) - (used.ru_utime + used.ru_stime)
            problems = check_report(os.path.join(work, "r.jsonl"), count, args.proxies)
            if proc.returncode != 0 or problems:
                print("jobs %d: exit %d\n%s\n%s" % (j, proc.returncode, proc.stderr,
                                                  "\n".join(problems[:10])), flush=True)
                return None
            return wall, cpu

        results = []
        for j in jobs:
            # The ways of reading take turns, round by round, so that a change in the
            # machine's load falls on each of them alike.
            best = {}
            for _ in range(args.repeat):
                for mode in modes:
                    measured = run_once(j, mode)
                    failed = failed or measured is None
                    if measured and (mode not in best or measured[0] < best[mode][0]):
                        best[mode] = measured
            for mode in modes:
                if mode in best:
                    results.append((j, mode) + best[mode])
                    print("jobs %d, read threads %s: %.2f s" % (j, mode, best[mode][0]),
                          flush=True)
        # The speedup of each way of reading is over its own rate at one job.
        base = {mode: count / wall for j, mode, wall, _ in results if j == 1}
        print("load average after: %.1f" % os.getloadavg()[0])
        print()
        # CPU seconds per drawing (every process of the run): flat when the jobs do
        # not slow each other down, so a speedup short of the jobs is the machine's.
        print("| jobs | read threads | seconds | drawings/s | speedup | speedup / jobs "
              "| cpu s per drawing |")
        print("|---:|---:|---:|---:|---:|---:|---:|")
        for j, mode, wall, cpu in results:
            rate = count / wall
            speedup = rate / base[mode] if mode in base else float("nan")
            print("| %d | %s | %.2f | %.1f | %.2f | %.2f | %.3f |" %
                  (j, mode, wall, rate, speedup, speedup / j, cpu / count))
    finally:
        shutil.rmtree(work, True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
