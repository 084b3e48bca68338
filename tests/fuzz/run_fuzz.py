#!/usr/bin/env python3
"""Runs every fuzz target at once for a given time, each on its seed corpus (replayed
first) and on the corpus it has grown in the work folder. A target that finds a
failing input prints the command that reproduces it; the input is kept in the work
folder's artifacts/.

    run_fuzz.py --bin BUILD/bin --seeds tests/fuzz --work BUILD/fuzz --seconds 40
                [--only drawing] [-- LIBFUZZER_OPTION...]
"""
import argparse
import os
import re
import subprocess
import sys
import time

TARGETS = ["drawing", "script", "fault"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="folder of the fuzz_* programs")
    parser.add_argument("--seeds", required=True, help="tests/fuzz: corpus/TARGET and TARGET.dict")
    parser.add_argument("--work", required=True, help="where grown corpora, logs and artifacts go")
    parser.add_argument("--seconds", type=int, default=40, help="time of each target (they run together)")
    parser.add_argument("--only", action="append", choices=TARGETS, help="run only these targets")
    parser.add_argument("extra", nargs="*", help="further libFuzzer options, after --")
    args = parser.parse_args()
    args.bin, args.seeds, args.work = (os.path.abspath(p) for p in (args.bin, args.seeds, args.work))

    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:halt_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    artifacts = os.path.join(args.work, "artifacts")
    os.makedirs(artifacts, exist_ok=True)

    runs = {}
    for target in args.only or TARGETS:
        program = os.path.join(args.bin, "fuzz_" + target)
        grown = os.path.join(args.work, "corpus", target)
        os.makedirs(grown, exist_ok=True)
        seeds = os.path.join(args.seeds, "corpus", target)
        command = [program, "-max_total_time=%d" % args.seconds, "-timeout=20",
                   "-rss_limit_mb=3072", "-print_final_stats=1",
                   "-artifact_prefix=%s/%s-" % (artifacts, target)]
        dictionary = os.path.join(args.seeds, target + ".dict")
        if os.path.exists(dictionary):
            command.append("-dict=" + dictionary)
        command += args.extra + [grown, seeds]
        # libFuzzer's -jobs write fuzz-N.log into the current folder: one for each target.
        folder = os.path.join(args.work, "run", target)
        os.makedirs(folder, exist_ok=True)
        log_path = os.path.join(args.work, target + ".log")
        log = open(log_path, "w")
        started = set(os.listdir(artifacts))
        runs[target] = (subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env,
                                         cwd=folder), command, log_path, log, started)

    failed = False
    for target, (process, command, log_path, log, started) in runs.items():
        status = process.wait()
        log.close()
        text = open(log_path, errors="replace").read()
        executions = re.search(r"stat::number_of_executed_units:\s*(\d+)", text)
        count = executions.group(1) if executions else "?"
        if status == 0:
            print("fuzz_%s: %s executions, no failure" % (target, count))
            continue
        failed = True
        found = sorted(set(os.listdir(artifacts)) - started)
        found = [name for name in found if name.startswith(target + "-")]
        print("fuzz_%s FAILED (exit status %d) after %s executions" % (target, status, count))
        print("\n".join(text.splitlines()[-60:]))
        print("command: " + " ".join(command))
        for name in found:
            path = os.path.join(artifacts, name)
            print("reproduce: %s %s" % (os.path.join(args.bin, "fuzz_" + target), path))
        if not found:
            print("no input was kept; the whole log is %s" % log_path)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
