#!/usr/bin/env python3
"""Runs the two demos as scripts/demo.sh does and checks what its "what changed" step
says: the proxies before and after, and the curves TRACELIFT added, by kind.
Usage: demo_changes_test.py CADHOST MODULE_DIR SOURCE_DIR"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

# demo name, module, the lines the change summary must print.
CASES = [
    ("proxsweep_demo", "proxsweep",
     ["proxies before -> after: objects 6 -> 0, entities 6 -> 0"]),
    ("tracelift_demo", "tracelift",
     ["*Model_Space curves added: 122 lines, 1 arc, 25 circles (148 in all)"]),
]


def main(cadhost, modules, source):
    source = Path(source)
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, module, expected in CASES:
            saved = Path(tmp) / f"{name}.json"
            run = subprocess.run([cadhost, "--load", module,
                                  "--drawing", str(source / "examples" / f"{name}.json"),
                                  "--script", str(source / "examples" / f"{name}.scr"),
                                  "--save", str(saved)],
                                 capture_output=True, text=True, timeout=120,
                                 env={**os.environ, "CADHOST_MODULE_PATH": modules})
            if run.returncode != 0 or run.stderr:
                print(f"{name}: cadhost ended with {run.returncode}: {run.stderr}")
                failures += 1
                continue
            summary = subprocess.run([sys.executable, str(source / "scripts" / "drawing_summary.py"),
                                      "--changes", str(source / "examples" / f"{name}.json"),
                                      str(saved)], capture_output=True, text=True, timeout=60)
            got = summary.stdout.splitlines()
            if summary.returncode != 0 or got != expected:
                print(f"{name}: expected {expected}, got {got} {summary.stderr}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
