#!/usr/bin/env python3
"""The exhaustive single-fault sweep.

For every scenario (scenarios.py): a run with every operation's fault armed at a
call number never reached counts, through --fault-log, the calls each operation
meets (its fault points). Then one run for every operation, every call number N
from 1 to its count and every class of result the operation can give. Each run
must:

- end with an allowed exit status: 0; 1 only for a fault on the read or save path
  (one line on standard error, nothing saved); 3 only for a faulted close where a
  module aborts, its abort message last on standard output, nothing saved;
- report nothing on standard error otherwise (no contract violation, no sanitizer
  report), but for the warnings an operation's fault may give in a run that ends
  with 0 (scenarios.WARNING_OPERATIONS);
- have fired its fault exactly once (the fault log tells);
- save a drawing that reads back and saves to the same text, and that lost nothing
  beyond what drawing_check.py allows.

A failing run prints the cadhost command line that reproduces it. --sample K runs
only the first and the last call of each operation and class and every K-th call
between (for the sanitizer build).
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys
import tempfile
import threading

import drawing_check
import scenarios

NEVER = 2147483647  # a call number no run reaches


class Runner:
    def __init__(self, cadhost, module_dir, source, scratch):
        self.cadhost = cadhost
        self.module_dir = module_dir
        self.source = source
        self.scratch = scratch
        self.local = threading.local()
        self.counter = 0
        self.lock = threading.Lock()
        self.round_trips = {}  # hash of a saved text -> problem or None

    def folder(self):
        if not hasattr(self.local, "folder"):
            with self.lock:
                self.counter += 1
                n = self.counter
            self.local.folder = os.path.join(self.scratch, "worker%d" % n)
            os.makedirs(self.local.folder, exist_ok=True)
        return self.local.folder

    def command(self, scenario, faults, save, log=None, drawing=None, script=None):
        cmd = [self.cadhost, "--drawing", drawing or os.path.join(self.source, scenario["drawing"]),
               "--script", script or os.path.join(self.source, scenario["script"])]
        for module in scenario["modules"]:
            cmd += ["--load", os.path.join(self.module_dir, module + ".so")]
        if save:
            cmd += ["--save", save]
        for fault in faults:
            cmd += ["--fault", fault]
        if log:
            cmd += ["--fault-log", log]
        return cmd

    def run(self, cmd):
        p = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=120)
        return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")

    def round_trip(self, scenario, text):
        """None when the saved text reads back and saves to the same text."""
        key = hashlib.sha256(text.encode()).hexdigest()
        with self.lock:
            if key in self.round_trips:
                return self.round_trips[key]
        folder = self.folder()
        first, second = os.path.join(folder, "first.json"), os.path.join(folder, "again.json")
        with open(first, "w") as f:
            f.write(text)
        if os.path.exists(second):
            os.remove(second)
        cmd = self.command(scenario, [], second, drawing=first, script=os.devnull)
        status, _, err = self.run(cmd)
        problem = None
        again = " (then: %s)" % shlex.join(self.command(
            scenario, [], "/tmp/sweep_again.json", drawing="/tmp/sweep_saved.json",
            script=os.devnull))
        if status != 0 or err:
            problem = "the saved drawing does not read back (exit %d): %s%s" % (
                status, err.strip(), again)
        elif open(second).read() != text:
            problem = "the saved drawing read back saves to another text" + again
        with self.lock:
            self.round_trips[key] = problem
        return problem


def fault_text(operation, n, shape, scenario):
    shape = shape.format(layer=scenario["layer"], block=scenario["block"])
    return "%s#%d=%s" % (operation, n, shape)


def count_points(runner, scenario):
    """operation -> the calls of it that the scenario meets."""
    folder = runner.folder()
    log = os.path.join(folder, "count.jsonl")
    faults = [fault_text(op, NEVER, classes[0], scenario)
              for op, classes in scenarios.CLASSES.items()]
    cmd = runner.command(scenario, faults, os.path.join(folder, "count.json"), log=log)
    status, out, err = runner.run(cmd)
    if status != 0 or err:
        raise SystemExit("counting run of %s failed (exit %d): %s\n  %s"
                         % (scenario["name"], status, err.strip(), shlex.join(cmd)))
    counts = {}
    for line in open(log):
        entry = json.loads(line)
        if entry["fired"]:
            raise SystemExit("counting fault %s fired" % entry["fault"])
        counts[entry["fault"].split("#")[0]] = entry["met"]
    return counts


def reference(runner, scenario):
    """The drawing as read and as the unfaulted run saves it."""
    folder = runner.folder()
    out = {}
    for name, script in (("before", os.devnull), ("after", None)):
        save = os.path.join(folder, name + ".json")
        cmd = runner.command(scenario, [], save, script=script)
        status, _, err = runner.run(cmd)
        if status != 0 or err:
            raise SystemExit("unfaulted run of %s failed (exit %d): %s\n  %s"
                             % (scenario["name"], status, err.strip(), shlex.join(cmd)))
        out[name] = drawing_check.load(open(save).read())
    return out["before"], out["after"]


def check_run(runner, scenario, refs, operation, fault):
    """The problems of one faulted run, the command line that reproduces it, and its
    exit status."""
    folder = runner.folder()
    save, log = os.path.join(folder, "saved.json"), os.path.join(folder, "faults.jsonl")
    for path in (save, log):
        if os.path.exists(path):
            os.remove(path)
    cmd = runner.command(scenario, [fault], save, log=log)
    status, out, err = runner.run(cmd)
    shown = runner.command(scenario, [fault], "/tmp/sweep_saved.json")
    problems = []
    saved = os.path.exists(save)
    if status == 0:
        warning = scenarios.WARNING_OPERATIONS.get(operation)
        if any(not (warning and warning.match(line)) for line in err.splitlines()):
            problems.append("standard error: " + err.strip()[:2000])
    elif status == 1 and operation in scenarios.READ_SAVE_OPERATIONS:
        lines = err.strip().splitlines()
        if len(lines) != 1 or not lines[0].startswith("cadhost: "):
            problems.append("exit 1 without one refusal line: " + err.strip()[:2000])
        if saved:
            problems.append("exit 1 with a drawing saved")
    elif status == 3 and operation in scenarios.ABORT_OPERATIONS:
        if err:
            problems.append("standard error: " + err.strip()[:2000])
        if not scenarios.ABORT_MESSAGE.search(out):
            problems.append("exit 3 without a module's abort message last: ..." + out[-200:])
        if saved:
            problems.append("exit 3 with a drawing saved")
    else:
        problems.append("exit status %d%s" % (status, (": " + err.strip()[:2000]) if err else ""))
    try:
        entries = [json.loads(line) for line in open(log)]
        if len(entries) != 1 or entries[0]["fired"] != 1:
            problems.append("the fault did not fire once: %s" % entries)
    except (OSError, ValueError) as e:
        if status in (0, 3):
            problems.append("no fault log: %s" % e)
    if status == 0 and not problems:
        if not saved:
            problems.append("no drawing saved")
        else:
            text = open(save).read()
            try:
                drawing = drawing_check.load(text)
                problems += drawing_check.losses(refs[0], refs[1], drawing, operation)
            except ValueError as e:
                problems.append("the saved drawing is no drawing: %s" % e)
            if not problems:
                trip = runner.round_trip(scenario, text)
                if trip:
                    problems.append(trip)
    return problems, shlex.join(shown), status


def known_cause(scenario, fault):
    for scenario_pattern, fault_pattern, cause in scenarios.KNOWN_FAILURES:
        if scenarios.re.fullmatch(scenario_pattern, scenario["name"]) and \
                scenarios.re.fullmatch(fault_pattern, fault):
            return cause
    return None


def sampled(n, count, every):
    return every <= 1 or n in (1, count) or n % every == 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cadhost", required=True)
    ap.add_argument("--modules", required=True, help="the folder of the built modules")
    ap.add_argument("--source", required=True, help="the source tree")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    ap.add_argument("--sample", type=int, default=1, metavar="K")
    ap.add_argument("--scenario", action="append", help="run only these scenarios")
    ap.add_argument("--operation", action="append", help="run only these operations")
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="sweep") as scratch:
        runner = Runner(os.path.abspath(args.cadhost), os.path.abspath(args.modules),
                        os.path.abspath(args.source), scratch)
        chosen = [s for s in scenarios.SCENARIOS
                  if not args.scenario or s["name"] in args.scenario]
        jobs, refs, table = [], {}, []
        for scenario in chosen:
            counts = count_points(runner, scenario)
            refs[scenario["name"]] = reference(runner, scenario)
            runs = 0
            for operation, classes in scenarios.CLASSES.items():
                if args.operation and operation not in args.operation:
                    continue
                count = counts.get(operation, 0)
                for shape in classes:
                    for n in range(1, count + 1):
                        if sampled(n, count, args.sample):
                            jobs.append((scenario, operation, fault_text(operation, n, shape,
                                                                         scenario)))
                            runs += 1
            table.append((scenario["name"], sum(1 for c in counts.values() if c),
                          sum(counts.values()), runs))

        failures, known, known_runs, statuses = [], [], {}, {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            results = pool.map(
                lambda j: (j, check_run(runner, j[0], refs[j[0]["name"]], j[1], j[2])), jobs)
            for (scenario, operation, fault), (problems, cmd, status) in results:
                statuses[status] = statuses.get(status, 0) + 1
                cause = known_cause(scenario, fault)
                if cause:
                    known_runs.setdefault(cause, [0, 0])[0 if problems else 1] += 1
                if problems and cause:
                    known.append((scenario["name"], fault, cause))
                elif problems:
                    failures.append((scenario["name"], fault, problems, cmd))

        print("%-32s %10s %12s %6s" % ("scenario", "operations", "fault points", "runs"))
        for row in table:
            print("%-32s %10d %12d %6d" % row)
        print("%-32s %10s %12d %6d" % ("total", "", sum(r[2] for r in table),
                                        sum(r[3] for r in table)))
        print("exit statuses: " + ", ".join("%d: %d runs" % (k, v)
                                             for k, v in sorted(statuses.items())))
        print("round trips: %d distinct saved drawings" % len(runner.round_trips))
        for cause, (failed, passed) in sorted(known_runs.items()):
            if failed:
                print("known failure in %d runs: %s" % (failed, cause))
            else:
                print("known failure passes now in all %d runs, drop its entry: %s"
                      % (passed, cause))
        for name, fault, cause in known:
            print("  known: %s --fault %s" % (name, fault))
        for name, fault, problems, cmd in failures:
            print("\nFAILED %s --fault %s" % (name, fault))
            for p in problems[:5]:
                print("  " + p)
            print("  reproduce: " + cmd)
        if failures:
            print("\n%d of %d runs failed" % (len(failures), len(jobs)))
            return 1
        return 0


if __name__ == "__main__":
    sys.exit(main())
