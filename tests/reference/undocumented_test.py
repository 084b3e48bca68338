#!/usr/bin/python3
"""Fails when doxygen warns about the interface reference: a public or protected
member of host/include/ or mcadapi.h without its comment, a comment that names a
parameter the function lacks, a broken command. The warnings are printed.

It then takes the comment of one function out of a copy of the headers and checks
that the same run names that function, so that a Doxyfile that stopped warning
cannot let the first check pass unseen."""
import argparse
import os
import shutil
import subprocess
import sys

# The member whose comment the second run removes, and the header that holds it.
PROBE_HEADER = "acutads.h"
PROBE_MEMBER = "acutPrintf"


def run_doxygen(doxygen, source, inputs, out):
    """Runs the project's Doxyfile over inputs; returns the warnings' lines."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    warnings = os.path.join(out, "warnings.txt")
    config = "\n".join([
        "@INCLUDE = " + os.path.join(source, "docs", "reference", "Doxyfile"),
        "INPUT = " + " ".join(inputs),
        "OUTPUT_DIRECTORY = " + out,
        "WARN_LOGFILE = " + warnings,
    ]) + "\n"
    done = subprocess.run([doxygen, "-"], input=config, text=True, cwd=source,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        sys.exit("doxygen failed (exit %d):\n%s" % (done.returncode, done.stdout))
    with open(warnings, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def without_comment(text, member):
    """The header's text with the comment lines just above member's line removed."""
    lines = text.split("\n")
    at = next(i for i, line in enumerate(lines) if member + "(" in line)
    start = at
    while start > 0 and lines[start - 1].lstrip().startswith("///"):
        start -= 1
    if start == at:
        sys.exit("%s has no /// comment above %s: choose another probe" % (PROBE_HEADER, member))
    return "\n".join(lines[:start] + lines[at:])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--doxygen", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if not args.doxygen or args.doxygen.endswith("-NOTFOUND"):
        sys.exit("doxygen is missing (scripts/deps.sh installs it): the reference cannot be checked")
    source = os.path.realpath(args.source)
    headers = os.path.join(source, "host", "include")
    # As the Doxyfile names them, from the source tree's top, so that the main page is found.
    mcadapi = "mcadapi/mcadapi.h"
    mainpage = "docs/reference.md"

    found = run_doxygen(args.doxygen, source, [mainpage, "host/include", mcadapi],
                        os.path.join(args.work, "tree"))
    if found:
        print("doxygen warns about the interface reference (%d):" % len(found))
        print("\n".join(found))
        return 1

    # The same headers, one comment fewer.
    copy = os.path.join(args.work, "probe", "include")
    shutil.rmtree(os.path.dirname(copy), ignore_errors=True)
    shutil.copytree(headers, copy)
    probe = os.path.join(copy, PROBE_HEADER)
    with open(probe, encoding="utf-8") as f:
        text = f.read()
    with open(probe, "w", encoding="utf-8") as f:
        f.write(without_comment(text, PROBE_MEMBER))
    found = run_doxygen(args.doxygen, source, [mainpage, copy, mcadapi],
                        os.path.join(args.work, "probe", "out"))
    if not any(PROBE_MEMBER in line and "not documented" in line for line in found):
        print("with the comment of %s taken out, doxygen did not warn about it; it said:" % PROBE_MEMBER)
        print("\n".join(found) or "(nothing)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
