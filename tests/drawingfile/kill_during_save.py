#!/usr/bin/env python3
"""A cadhost killed (signal 9) while it saves a large drawing onto an existing file
leaves that file whole: the old text or the new one, never a part. The next save
removes the temporary file that the killed run left.

kill_during_save.py --cadhost BIN --generator GEN --work DIR
"""
import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import time

PROXIES = 40000
RUNS = 4


def temporaries(target):
    return glob.glob(glob.escape(target) + ".tmp*")


def size_of(path):
    """The file's size, or -1 once it is gone (the save renamed it into place)."""
    try:
        return os.path.getsize(path)
    except OSError:
        return -1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cadhost", required=True)
    ap.add_argument("--generator", required=True)
    ap.add_argument("--work", required=True)
    args = ap.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    big = os.path.join(args.work, "big.json")
    subprocess.run([sys.executable, args.generator, str(PROXIES), big], check=True)
    target = os.path.join(args.work, "target.json")
    small = os.path.join(args.work, "small.json")
    with open(small, "w") as f:
        f.write('{"layers": [{"name": "OLD"}]}\n')
    subprocess.run([args.cadhost, "--drawing", small, "--save", target], check=True)
    os.chmod(target, 0o640)
    with open(target, "rb") as f:
        old = f.read()
    failures = []
    killed_during_write = 0
    for run in range(RUNS):
        # Each run waits a little longer into the save before the kill.
        proc = subprocess.Popen([args.cadhost, "--drawing", big, "--save", target],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wanted = 1 + run * (1 << 20)
        deadline = time.monotonic() + 300
        while proc.poll() is None and time.monotonic() < deadline:
            temp = temporaries(target)
            if temp and size_of(temp[0]) >= wanted:
                break
            time.sleep(0.0005)
        if proc.poll() is None:
            proc.send_signal(signal.SIGKILL)
            killed_during_write += 1
        proc.wait()
        with open(target, "rb") as f:
            now = f.read()
        if now != old:
            # The save finished before the kill: the new text, whole.
            if not now.endswith(b"\n}\n") or b'"name": "OLD"' in now:
                failures.append("run %d: the file is neither the old text nor a whole new one" % run)
            old = now
        if os.stat(target).st_mode & 0o777 != 0o640:
            failures.append("run %d: the file lost its mode" % run)
    if killed_during_write == 0:
        failures.append("no run was killed during its save (the drawing is too small)")
    # The next save takes the place of what the killed runs left.
    subprocess.run([args.cadhost, "--drawing", small, "--save", target], check=True)
    left = temporaries(target)
    if left:
        failures.append("temporary files left after the next save: %s" % left)
    with open(target, "rb") as f:
        if b'"name": "OLD"' not in f.read():
            failures.append("the next save did not replace the file")
    for f in failures:
        print("FAILED: " + f)
    print("%d runs, %d killed during their save" % (RUNS, killed_during_write))
    if not failures:
        shutil.rmtree(args.work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
