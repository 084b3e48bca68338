#!/usr/bin/env python3
"""Runs the cases of one area of the misuse catalogue through cadhost.

run_misuse.py --cadhost BIN --module SO --area DIR [--sanitized] [--only NAME...]

DIR/cases.py holds CASES, a list of dicts:
  name      the case's name
  script    the script's text
  drawing   a file in DIR to open (absent: a new drawing)
  status    cadhost's exit status
  err       a regex standard error must match (re.search); absent: it must be empty
  out       a regex standard output must match (re.search); absent: not checked
  saved     True: a drawing is saved, reads back with exit 0 and saves to the same text;
            False: none is saved; absent: True for status 0 and 2, else False
  args      extra cadhost arguments (a list)
  sanitizer "expect": run only in the sanitizer build, where the case expects its
            report (err names it), which ends the run its own way (status is not
            checked); "skip": not run in the sanitizer build;
            absent: both builds
  memory    the address space cadhost may take, in MiB (ulimit -v; the sanitizers'
            runtime cannot run under it, so such a case also says "skip")
  make_drawing  instead of drawing: a function giving the drawing's text, written
            into the case's folder as drawing.json (for a drawing too large to keep)
  keep      text put at the save's place before the run; a case that saves nothing
            must leave it there whole, and no temporary beside it
A case fails on a crash, a hang (its time limit), a sanitizer report it does not
expect, a wrong status, standard error that does not match, or a saved drawing that
does not read back the same.
"""
import argparse
import importlib.util
import os
import re
import resource
import subprocess
import sys
import tempfile

TIME_LIMIT = 60  # seconds a case may take, a loaded machine under the sanitizers too
SANITIZER_REPORT = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:")


def load_cases(area):
    found = importlib.util.spec_from_file_location("cases", os.path.join(area, "cases.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.CASES


def run(args, cwd, timeout=TIME_LIMIT, memory_mib=None):
    def limit():
        size = memory_mib << 20
        resource.setrlimit(resource.RLIMIT_AS, (size, size))

    try:
        return subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, errors="replace", timeout=timeout,
                              preexec_fn=limit if memory_mib else None)
    except subprocess.TimeoutExpired:
        return None


def check_case(case, options, tmp):
    """The case's failures, as lines; none when it passes."""
    failures = []
    script = os.path.join(tmp, "script.scr")
    with open(script, "w") as f:
        f.write(case["script"])
    saved = os.path.join(tmp, "saved.json")
    if os.path.exists(saved):
        os.remove(saved)
    args = [options.cadhost, "--load", options.module, "--script", script, "--save", saved]
    if "drawing" in case:
        args += ["--drawing", os.path.join(options.area, case["drawing"])]
    if "make_drawing" in case:
        made = os.path.join(tmp, "drawing.json")
        with open(made, "w") as f:
            f.write(case["make_drawing"]())
        args += ["--drawing", made]
    if "keep" in case:
        with open(saved, "w") as f:
            f.write(case["keep"])
    args += case.get("args", [])
    proc = run(args, tmp, memory_mib=case.get("memory"))
    command = " ".join(args)
    if proc is None:
        return ["hung: no end within %d s: %s" % (TIME_LIMIT, command)]
    expected_report = case.get("sanitizer") == "expect"
    # A sanitizer's report ends the run its own way (an abort under abort_on_error).
    if proc.returncode < 0 and not expected_report:
        failures.append("crashed with signal %d" % -proc.returncode)
    if proc.returncode != case["status"] and not expected_report:
        failures.append("exit status %d, expected %d" % (proc.returncode, case["status"]))
    if SANITIZER_REPORT.search(proc.stderr) and not expected_report:
        failures.append("a sanitizer report")
    if "err" in case:
        if not re.search(case["err"], proc.stderr):
            failures.append("standard error does not match %r" % case["err"])
    elif proc.stderr:
        failures.append("standard error is not empty")
    if "out" in case and not re.search(case["out"], proc.stdout):
        failures.append("standard output does not match %r:\n%s" % (case["out"], proc.stdout))
    want_saved = case.get("saved", case["status"] in (0, 2))
    kept = None
    if "keep" in case and not want_saved:
        with open(saved) as f:
            kept = f.read() == case["keep"]
        if not kept:
            failures.append("the file at the save's place was changed")
        left = [n for n in os.listdir(tmp) if n.startswith("saved.json") and n != "saved.json"]
        if left:
            failures.append("left beside the save's place: " + " ".join(left))
    if kept is not None:
        pass
    elif want_saved and not os.path.exists(saved):
        failures.append("no drawing saved")
    elif not want_saved and os.path.exists(saved):
        failures.append("a drawing was saved")
    elif want_saved:
        again = os.path.join(tmp, "again.json")
        reread = run([options.cadhost, "--drawing", saved, "--script", "/dev/null", "--save",
                      again], tmp)
        if reread is None or reread.returncode != 0:
            failures.append("the saved drawing does not read back: %s" %
                            (reread.stderr.strip() if reread else "hung"))
        else:
            with open(saved, "rb") as a, open(again, "rb") as b:
                if a.read() != b.read():
                    failures.append("the saved drawing saves to another text")
    if failures:
        failures.append("command: " + command)
        failures.append("standard error:\n" + proc.stderr)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cadhost", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--area", required=True)
    parser.add_argument("--sanitized", action="store_true")
    parser.add_argument("--only", nargs="*")
    options = parser.parse_args()
    options.cadhost = os.path.abspath(options.cadhost)
    options.module = os.path.abspath(options.module)
    options.area = os.path.abspath(options.area)
    passed = failed = skipped = 0
    for case in load_cases(options.area):
        if options.only and case["name"] not in options.only:
            continue
        mode = case.get("sanitizer")
        if (mode == "expect" and not options.sanitized) or (mode == "skip" and options.sanitized):
            skipped += 1
            continue
        with tempfile.TemporaryDirectory(prefix="misuse_") as tmp:
            failures = check_case(case, options, tmp)
        if failures:
            failed += 1
            print("FAIL %s\n  %s" % (case["name"], "\n  ".join(failures)))
        else:
            passed += 1
            print("ok   %s" % case["name"])
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
