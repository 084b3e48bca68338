#!/usr/bin/env python3
"""Tests of the cadhost processes cadbatch runs, seen through a stand-in for cadhost
(a script beside a copy of cadbatch) that acts for a drawing's run or for the copy
of --in-place and runs the real cadhost otherwise: what a cadhost started ends with
it, and what a copy that fails says.

Run one group: test_processes.py GROUP (a TestCase name below); the build's folders
come from the environment as for test_batch.py.
"""
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_batch import CADBATCH, CADHOST, read_jsonl  # noqa: E402


def gone(pid):
    """True once the process is no more (or a zombie nobody has reaped yet)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


class StandIn(unittest.TestCase):
    """A folder with a copy of cadbatch, a stand-in cadhost beside it, one drawing
    (a.json) and an empty script."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cadbatch_test_")
        self.addCleanup(shutil.rmtree, self.dir, True)
        bin_dir = os.path.join(self.dir, "bin")
        os.makedirs(bin_dir)
        shutil.copy(CADBATCH, bin_dir)
        self.cadbatch = os.path.join(bin_dir, "cadbatch")
        with open(os.path.join(self.dir, "a.json"), "w") as f:
            f.write("{}")
        with open(os.path.join(self.dir, "script.scr"), "w") as f:
            f.write("\n")

    def stand_in(self, drawing='exec %s "$@"' % CADHOST, copy='exec %s "$@"' % CADHOST):
        """cadhost as a shell script: `drawing` for a drawing's run (it has
        --proxy-census), `copy` for the copy of --in-place, the real one otherwise."""
        wrapper = os.path.join(self.dir, "bin", "cadhost")
        with open(wrapper, "w") as f:
            f.write('#!/bin/sh\ncase " $* " in\n'
                    '  *" --proxy-census "*) %s;;\n'
                    '  *" --drawing "*) %s;;\n'
                    'esac\nexec %s "$@"\n' % (drawing, copy, CADHOST))
        os.chmod(wrapper, os.stat(wrapper).st_mode | stat.S_IXUSR)

    def run_batch(self, *extra, expect):
        proc = subprocess.run([self.cadbatch, "--script", "script.scr", "--out", "out",
                               "--report", "r.jsonl"] + list(extra) + ["a.json"],
                              cwd=self.dir, capture_output=True, text=True, timeout=600)
        self.assertEqual(proc.returncode, expect, proc.stderr)
        return read_jsonl(os.path.join(self.dir, "r.jsonl"))


class CopyFails(StandIn):
    def test_a_copy_that_fails_says_why_and_leaves_the_input(self):
        self.stand_in(drawing='echo "a line of a module" >&2; exec %s "$@"' % CADHOST,
                      copy='echo "cadhost: cannot save a.json: No space left on device" >&2; '
                           'exit 1')
        rows = self.run_batch("--in-place", expect=2)
        self.assertEqual([(r["outcome"], r["exit"], r["message"], r["result"]) for r in rows],
                         [("refused", 1, "cannot save a.json: No space left on device", "")])
        with open(os.path.join(self.dir, "a.json")) as f:
            self.assertEqual(f.read(), "{}")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "out", "a.json")))
        # Both cadhosts' lines are kept, the first run's first.
        with open(os.path.join(self.dir, "out", "a.json.stderr")) as f:
            errors = f.read()
        self.assertRegex(errors, "a line of a module\n(.|\n)*No space left on device")


class ProcessGroups(StandIn):
    """The drawing's cadhost starts `sleep` and waits for it; cadbatch ends the
    cadhost's process group, so the sleep ends too."""

    def setUp(self):
        super().setUp()
        self.pid_file = os.path.join(self.dir, "sleep.pid")
        self.stand_in(drawing="sleep 600 & echo $! > %s.tmp && mv %s.tmp %s; wait; exit 0"
                      % (self.pid_file, self.pid_file, self.pid_file))

    def sleep_pid(self, proc):
        """The pid of the sleep the drawing's cadhost started, once it is there."""
        deadline = time.time() + 120
        while not os.path.exists(self.pid_file):
            self.assertIsNone(proc.poll(), "cadbatch ended before the drawing started")
            self.assertLess(time.time(), deadline)
            time.sleep(0.05)
        with open(self.pid_file) as f:
            pid = int(f.read())
        self.addCleanup(lambda: gone(pid) or os.kill(pid, signal.SIGKILL))
        return pid

    def test_the_time_out_and_the_end_of_the_run_reach_the_whole_group(self):
        table = [
            # name, extra arguments, signal sent to cadbatch, its exit status, outcome
            ("the time-out", ["--timeout", "3"], None, 2, "timed out"),
            ("SIGTERM to the run", [], signal.SIGTERM, 130, None),
        ]
        for name, extra, end, status, outcome in table:
            with self.subTest(name):
                for stale in (self.pid_file, os.path.join(self.dir, "r.jsonl")):
                    if os.path.exists(stale):
                        os.remove(stale)
                proc = subprocess.Popen(
                    [self.cadbatch, "--script", "script.scr", "--out", "out", "--report",
                     "r.jsonl"] + extra + ["a.json"],
                    cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                pid = self.sleep_pid(proc)
                if end is not None:
                    proc.send_signal(end)
                _, err = proc.communicate(timeout=120)
                self.assertEqual(proc.returncode, status, err)
                rows = read_jsonl(os.path.join(self.dir, "r.jsonl"))
                self.assertEqual([r["outcome"] for r in rows], [outcome] if outcome else [])
                # Ended with its group: the kill is sent before cadbatch reaps the
                # cadhost, so the sleep goes at once; the wait only bounds a failure.
                deadline = time.time() + 30
                while not gone(pid) and time.time() < deadline:
                    time.sleep(0.05)
                self.assertTrue(gone(pid), "the sleep cadhost started outlived it")

    def test_a_drawing_ended_with_the_run_has_no_row_when_resumed_either(self):
        # The first run refuses the drawing; the resumed one runs it again and is
        # ended while it runs: the earlier row is no longer the drawing's.
        self.stand_in(drawing="exit 1")
        self.assertEqual([r["outcome"] for r in self.run_batch(expect=2)], ["refused"])
        self.stand_in(drawing="sleep 600 & echo $! > %s.tmp && mv %s.tmp %s; wait; exit 0"
                      % (self.pid_file, self.pid_file, self.pid_file))
        proc = subprocess.Popen([self.cadbatch, "--script", "script.scr", "--out", "out",
                                 "--report", "r.jsonl", "--resume", "a.json"], cwd=self.dir,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.sleep_pid(proc)
        proc.send_signal(signal.SIGTERM)
        out, err = proc.communicate(timeout=120)
        self.assertEqual(proc.returncode, 130, err)
        self.assertEqual(read_jsonl(os.path.join(self.dir, "r.jsonl")), [])
        self.assertRegex(out, r"(?m)^not run +1$")
        log = read_jsonl(os.path.join(self.dir, "out", "cadbatch.jsonl"))
        self.assertEqual([r for r in log if "fingerprint" not in r], [])


if __name__ == "__main__":
    unittest.main()
