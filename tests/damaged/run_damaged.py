#!/usr/bin/env python3
"""Runs cadhost, with proxsweep and tracelift loaded, on every damaged drawing of
cases.py and checks what it does (see cases.py). A failing case prints the cadhost
command line that reproduces it; its drawing is kept in the work folder.

    run_damaged.py --cadhost BUILD/bin/cadhost --work DIR [--case NAME]...
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cases  # noqa: E402

# Cases that today's host gets wrong, each with who fixes it: reported, not failed,
# until the fix lands and the entry goes.
KNOWN_FAILURES = {
}

REFUSAL = re.compile(r"^cadhost: (?P<file>[^\n]*?): (line \d+, column \d+|handle [0-9A-Fa-f]+): [^\n]+\n$")
TIMEOUT = 600
LONGEST_LINE = 1000  # a refusal or warning quotes the text it is about only in part
WARNING = b"cadhost: warning: "


def run(command, cwd):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=TIMEOUT)


def printable(data):
    try:
        line = data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return all(ord(c) >= 0x20 and ord(c) != 0x7F for c in line.rstrip("\n"))


def check_case(cadhost, work, name, make, expected, message=None):
    """Problems found with one case (empty when it passes) and what happened."""
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    drawing = os.path.join(folder, "drawing.json")
    with open(drawing, "wb") as f:
        f.write(make())
    script = os.path.join(folder, "script.txt")
    with open(script, "w") as f:
        f.write(cases.SCRIPT)
    saved = os.path.join(folder, "saved.json")
    command = [cadhost, "--load", "proxsweep", "--load", "tracelift", "--drawing", drawing,
               "--script", script, "--save", saved]
    problems = []
    result = run(command, folder)
    err = result.stderr.decode("utf-8", "replace")
    # Warnings (an unknown field, ...) may come first, each a line of its own.
    lines = result.stderr.splitlines(keepends=True)
    warnings = [l for l in lines if l.startswith(WARNING)]
    rest = b"".join(l for l in lines if not l.startswith(WARNING))
    for line in warnings:
        if len(line) > LONGEST_LINE or not printable(line):
            problems.append("a warning that is not a short printable line: %r" % line[:300])
    if result.returncode == 1:
        outcome = "refused"
        said = rest.decode("utf-8", "replace")
        if not REFUSAL.match(said):
            problems.append("the refusal is not one line naming the file and the place: %r"
                            % said[:300])
        elif len(rest) > LONGEST_LINE:
            problems.append("a refusal of %d bytes: %r" % (len(rest), said[:300]))
        elif not printable(rest):
            problems.append("the refusal is not printable text: %r" % said[:300])
        elif REFUSAL.match(said).group("file") != drawing:
            problems.append("the refusal does not name the file: %r" % said[:300])
        elif message and not re.fullmatch("cadhost: " + re.escape(drawing) + ": " + message + "\n",
                                          said):
            problems.append("the refusal does not say %r: %r" % (message, said[:300]))
        # A refused file gets one line, its refusal: no warning met before it.
        if warnings:
            problems.append("a refused file with warnings: %r" % warnings[0][:300])
        if os.path.exists(saved):
            problems.append("a refused drawing was saved")
    elif result.returncode == 0 and not rest:
        outcome = "opened"
        problems += check_saved(cadhost, folder, saved)
    else:
        outcome = "exit status %d" % result.returncode
        problems.append("exit status %d, standard error:\n%s" % (result.returncode, err[-3000:]))
    if expected == "refuse" and outcome == "opened":
        problems.append("opened, but must be refused")
    if expected == "open" and outcome == "refused":
        problems.append("refused, but must open: %s" % err.strip()[:300])
    return problems, outcome + (": " + err.strip()[-160:] if outcome == "refused" else ""), command


def check_saved(cadhost, folder, saved):
    """A saved drawing is strict JSON in UTF-8 and saves again to the same text."""
    problems = []
    if not os.path.exists(saved):
        return ["nothing was saved"]
    with open(saved, "rb") as f:
        first = f.read()
    try:
        json.loads(first.decode("utf-8"),
                   parse_constant=lambda c: (_ for _ in ()).throw(ValueError(c)))
    except (UnicodeDecodeError, ValueError) as e:
        problems.append("the saved drawing is not strict JSON in UTF-8: %s" % str(e)[:200])
    again = os.path.join(folder, "saved_again.json")
    result = run([cadhost, "--drawing", saved, "--script", os.devnull, "--save", again], folder)
    rest = b"".join(l for l in result.stderr.splitlines(keepends=True) if not l.startswith(WARNING))
    if result.returncode != 0 or rest:
        problems.append("the saved drawing does not read back: %s"
                        % result.stderr.decode("utf-8", "replace")[:300])
    else:
        with open(again, "rb") as f:
            if f.read() != first:
                problems.append("the saved drawing saves again to another text")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cadhost", required=True)
    parser.add_argument("--work", required=True, help="folder for the cases' drawings")
    parser.add_argument("--case", action="append", help="run only these cases")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--verbose", action="store_true", help="print what each case did")
    args = parser.parse_args()
    cadhost = os.path.abspath(args.cadhost)
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    chosen = [c for c in cases.CASES if not args.case or c[0] in args.case]
    if args.case and len(chosen) != len(args.case):
        print("unknown case among %s" % args.case)
        return 1

    failed = 0
    counts = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [(c, pool.submit(check_case, cadhost, work, *c)) for c in chosen]
        for (name, _, expected, *_), future in futures:
            problems, outcome, command = future.result()
            if args.verbose:
                print("%s: %s" % (name, outcome))
            outcome = outcome.split(":")[0]
            counts[outcome] = counts.get(outcome, 0) + 1
            known = KNOWN_FAILURES.get(name)
            if problems and known:
                print("%s: known failure (%s): %s" % (name, known, problems[0]))
            elif problems:
                failed += 1
                print("%s (%s expected, %s) FAILED:" % (name, expected, outcome))
                for p in problems:
                    print("  " + p)
                print("  reproduce: cd %s && %s" % (os.path.join(work, name), " ".join(command)))
            else:
                if known:
                    print("%s: passes now; remove it from KNOWN_FAILURES" % name)
                shutil.rmtree(os.path.join(work, name), ignore_errors=True)
    print("%d cases: %s; %d failed" % (len(chosen), ", ".join(
        "%d %s" % (n, o) for o, n in sorted(counts.items())), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
