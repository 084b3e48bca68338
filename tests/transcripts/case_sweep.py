#!/usr/bin/env python3
"""The single-fault sweep over transcript cases (cadhost-test --sweep).

For each case, a first run arms every operation of the sweep's classes
(fault_classes.py) at a call number never reached and reads from --fault-log how
many calls of each the case meets. Then one run for every operation, every call
number N from 1 to that count and every class of result it can give; each run must:

- end with 0; with 1 only for a fault on the read or save path (one line on
  standard error naming the file, nothing saved); with 3 only when the case's
  sweep.json gives an "abort" pattern that the transcript ends with (nothing saved);
- report nothing on standard error (no contract violation, no sanitizer report), but
  the warnings an operation's fault may give;
- never crash and end within the time limit;
- have fired its fault once;
- save a drawing that reads back and saves to the same text.

A case's sweep.json may allow more: {"abort": REGEX, "allow": [{"fault": REGEX,
"status": N, "err": REGEX}]}: a run whose fault (OPERATION#N=RESULT) matches "fault"
may end with status N, its standard error matching "err" (re.search; absent: empty).
A failing run prints the command line that reproduces it. --sample K runs only the
first and the last call of each operation and class and every K-th call between.
"""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.realpath(__file__))
# Installed, the classes are beside this file; in the source tree, in tests/sweep.
sys.path[:0] = [HERE, os.path.join(HERE, "..", "sweep")]
from fault_classes import CLASSES, READ_SAVE_OPERATIONS, WARNING_OPERATIONS  # noqa: E402
from run_case import expand, read_lines, read_text  # noqa: E402

NEVER = 2147483647  # a call number no run reaches
TIMEOUT_SECONDS = 60


class Case:
    """A case's command line and what its sweep.json allows."""

    def __init__(self, folder, cadhost, modules):
        self.folder = os.path.abspath(folder)
        self.name = os.path.basename(os.path.normpath(folder))
        places = {"MODULES": os.path.abspath(modules), "BIN": os.path.dirname(cadhost),
                  "CASE": self.folder, "TMP": tempfile.gettempdir(),
                  "DEFAULT_MODULES": os.path.join(os.path.dirname(os.path.dirname(
                      os.path.realpath(cadhost))), "modules")}
        args = [expand(a, places) for line in read_lines(self.path("args"))
                for a in shlex.split(line)]
        self.base = [cadhost] + args
        self.loads = []
        for i, arg in enumerate(args[:-1]):
            if arg == "--load":
                self.loads += ["--load", args[i + 1]]
        self.own_faults = sum(1 for a in args if a == "--fault")
        if "--drawing" not in args and os.path.exists(self.path("drawing.json")):
            self.base += ["--drawing", "drawing.json"]
        if "--script" not in args and os.path.exists(self.path("script.txt")):
            self.base += ["--script", "script.txt"]
        self.saves_itself = "--save" in args
        self.env = dict(os.environ, CADHOST_MODULE_PATH=places["MODULES"])
        for line in read_lines(self.path("env")):
            name, _, value = line.partition("=")
            self.env[name.strip()] = expand(value, places)
        self.stdin = read_text(self.path("stdin.txt")).encode() \
            if os.path.exists(self.path("stdin.txt")) else b""
        rules = {}
        if os.path.exists(self.path("sweep.json")):
            with open(self.path("sweep.json"), encoding="utf-8") as f:
                rules = json.load(f)
        self.abort = re.compile(rules["abort"] + r"\s*$") if rules.get("abort") else None
        self.allow = [(re.compile(a["fault"]), int(a["status"]),
                       re.compile(a["err"]) if a.get("err") else None)
                      for a in rules.get("allow", [])]
        self.handles = self.some_handles()

    def path(self, name):
        return os.path.join(self.folder, name)

    def some_handles(self):
        """A layer's and a block's handle from the case's drawing, for =@HANDLE."""
        handles = {}
        try:
            with open(self.path("drawing.json"), encoding="utf-8") as f:
                drawing = json.load(f)
            for key, kind in (("layers", "layer"), ("blocks", "block")):
                for record in drawing.get(key, []):
                    if isinstance(record, dict) and record.get("handle"):
                        handles[kind] = str(record["handle"])
                        break
        except (OSError, ValueError, AttributeError):
            pass
        return handles

    def run(self, extra, save, log=None):
        command = self.base + list(extra)
        if save:
            command += ["--save", save]
        if log:
            command += ["--fault-log", log]
        try:
            p = subprocess.run(command, cwd=self.folder, env=self.env, input=self.stdin,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            return None, "", "", command
        return (p.returncode, p.stdout.decode("utf-8", "replace"),
                p.stderr.decode("utf-8", "replace"), command)

    def reproduce(self, fault):
        command = self.base + ["--fault", fault, "--save", "/tmp/sweep_saved.json"]
        return "(cd %s && CADHOST_MODULE_PATH=%s %s)" % (
            shlex.quote(self.folder), shlex.quote(self.env["CADHOST_MODULE_PATH"]),
            shlex.join(command))


def fault_texts(case, operation, count, every):
    for shape in CLASSES[operation]:
        if "{" in shape:
            kind = shape[shape.index("{") + 1:shape.index("}")]
            if kind not in case.handles:
                continue
            shape = shape.format(**case.handles)
        for n in range(1, count + 1):
            if every <= 1 or n in (1, count) or n % every == 0:
                yield "%s#%d=%s" % (operation, n, shape)


class Sweep:
    def __init__(self, cadhost, scratch):
        self.cadhost = cadhost
        self.scratch = scratch
        self.local = threading.local()
        self.lock = threading.Lock()
        self.counter = 0

    def folder(self):
        if not hasattr(self.local, "folder"):
            with self.lock:
                self.counter += 1
                self.local.folder = os.path.join(self.scratch, "worker%d" % self.counter)
            os.makedirs(self.local.folder)
        return self.local.folder

    def count_points(self, case):
        """operation -> the calls of it the case meets; or a problem text."""
        folder = self.folder()
        log, save = os.path.join(folder, "count.jsonl"), os.path.join(folder, "count.json")
        faults = []
        for op, classes in CLASSES.items():
            shape = next((c for c in classes if "{" not in c), "null")
            faults += ["--fault", "%s#%d=%s" % (op, NEVER, shape)]
        status, _, err, command = case.run(faults, save, log)
        if status != 0 or err:
            return "the case without a fault does not end with 0 and an empty standard " \
                   "error (exit %s): %s\n  %s" % (status, err.strip()[:2000], shlex.join(command))
        entries = [json.loads(line) for line in open(log)][case.own_faults:]
        return {e["fault"].split("#")[0]: e["met"] for e in entries}

    def round_trip(self, case, text):
        folder = self.folder()
        first, again = os.path.join(folder, "first.json"), os.path.join(folder, "again.json")
        with open(first, "w", encoding="utf-8") as f:
            f.write(text)
        if os.path.exists(again):
            os.remove(again)
        command = [self.cadhost] + case.loads + ["--drawing", first, "--script", os.devnull,
                                                 "--save", again]
        p = subprocess.run(command, cwd=case.folder, env=case.env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=TIMEOUT_SECONDS)
        err = p.stderr.decode("utf-8", "replace").strip()
        if p.returncode != 0 or err:
            return "the saved drawing does not read back (exit %d): %s" % (p.returncode, err)
        if read_text(again) != text:
            return "the saved drawing read back saves to another text"
        return None

    def check(self, case, operation, fault):
        """The problems of one faulted run; None when the case's own fault took the call."""
        folder = self.folder()
        save, log = os.path.join(folder, "saved.json"), os.path.join(folder, "faults.jsonl")
        for path in (save, log):
            if os.path.exists(path):
                os.remove(path)
        status, out, err, _ = case.run(["--fault", fault], save, log)
        if status is None:
            return ["no end within %d seconds" % TIMEOUT_SECONDS]
        saved = os.path.exists(save)
        problems = []
        allowed = next((a for a in case.allow if a[0].fullmatch(fault) and a[1] == status), None)
        if allowed:
            if (allowed[2] and not allowed[2].search(err)) or (not allowed[2] and err):
                problems.append("exit %d with another standard error: %s"
                                % (status, err.strip()[:2000]))
        elif status == 0:
            warning = WARNING_OPERATIONS.get(operation)
            if any(not (warning and warning.match(line)) for line in err.splitlines()):
                problems.append("standard error: " + err.strip()[:2000])
        elif status == 1 and operation in READ_SAVE_OPERATIONS:
            lines = err.strip().splitlines()
            if len(lines) != 1 or not lines[0].startswith("cadhost: "):
                problems.append("exit 1 without one refusal line: " + err.strip()[:2000])
        elif status == 3 and case.abort:
            if err:
                problems.append("standard error: " + err.strip()[:2000])
            if not case.abort.search(out):
                problems.append("exit 3 without the abort message last: ..." + out[-200:])
        elif status == 3:
            problems.append("exit status 3, a module's abort (a case's sweep.json allows it "
                            "with \"abort\", the message's pattern)%s"
                            % ((": " + err.strip()[:2000]) if err else ""))
        elif status < 0:
            problems.append("killed by signal %d: %s" % (-status, err.strip()[:2000]))
        else:
            problems.append("exit status %d%s" % (status, (": " + err.strip()[:2000]) if err else ""))
        if status in (1, 3) and saved and not allowed:
            problems.append("exit %d with a drawing saved" % status)
        try:
            entry = [json.loads(line) for line in open(log)][-1]
            if entry["fired"] != 1:
                if case.own_faults and not problems:
                    return None  # the case's own fault changed that call
                problems.append("the fault did not fire once: %s" % entry)
        except (OSError, ValueError, IndexError) as e:
            if status in (0, 3):
                problems.append("no fault log: %s" % e)
        if status in (0, 2) and saved and not problems:
            trip = self.round_trip(case, read_text(save))
            if trip:
                problems.append(trip)
        elif status == 0 and not saved and not problems:
            problems.append("exit 0 and no drawing saved")
        return problems


def sweep(cases, cadhost, modules, jobs=2, every=1, out=sys.stdout):
    """Sweeps the case folders; prints each case's count and every failure. Returns the
    names of the cases that failed."""
    cadhost = os.path.abspath(cadhost)
    failed = []
    with tempfile.TemporaryDirectory(prefix="cadhost_sweep_") as scratch:
        runner = Sweep(cadhost, scratch)
        for folder in cases:
            case = Case(folder, cadhost, modules)
            if case.saves_itself:
                out.write("FAIL %s: sweep: its args save the drawing themselves (--save)\n"
                          % case.name)
                failed.append(case.name)
                continue
            counts = runner.count_points(case)
            if isinstance(counts, str):
                out.write("FAIL %s: sweep: %s\n" % (case.name, counts))
                failed.append(case.name)
                continue
            runs = [(op, fault) for op in CLASSES
                    for fault in fault_texts(case, op, counts.get(op, 0), every)]
            with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
                results = list(pool.map(lambda r: (r, runner.check(case, *r)), runs))
            failures = [(fault, problems) for (_, fault), problems in results if problems]
            shadowed = sum(1 for _, problems in results if problems is None)
            points = sum(counts.values())
            out.write("%s %s: sweep: %d operations, %d fault points, %d runs%s, %d failed\n"
                      % ("FAIL" if failures else "pass", case.name,
                         sum(1 for c in counts.values() if c), points, len(runs),
                         " (%d taken by the case's own faults)" % shadowed if shadowed else "",
                         len(failures)))
            for fault, problems in failures:
                out.write("  FAILED --fault %s\n" % fault)
                for p in problems[:5]:
                    out.write("    %s\n" % p)
                out.write("    reproduce: %s\n" % case.reproduce(fault))
            out.flush()
            if failures:
                failed.append(case.name)
    return failed


if __name__ == "__main__":
    import argparse
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cadhost", required=True)
    ap.add_argument("--modules", required=True)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--sample", type=int, default=1, metavar="K")
    ap.add_argument("cases", nargs="+")
    a = ap.parse_args()
    sys.exit(1 if sweep(a.cases, a.cadhost, a.modules, a.jobs, a.sample) else 0)
