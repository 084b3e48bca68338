#!/usr/bin/env python3
"""Tests of the processes cadbatch runs: what a cadhost started ends with it, when
the time-out ends it and when the run itself is ended, seen through a cadhost that
starts a process of its own and waits for it.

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


class ProcessGroups(unittest.TestCase):
    """The drawing's cadhost starts `sleep` and waits for it; cadbatch ends the
    cadhost's process group, so the sleep ends too."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cadbatch_test_")
        self.addCleanup(shutil.rmtree, self.dir, True)
        bin_dir = os.path.join(self.dir, "bin")
        os.makedirs(bin_dir)
        shutil.copy(CADBATCH, bin_dir)
        self.cadbatch = os.path.join(bin_dir, "cadbatch")
        self.pid_file = os.path.join(self.dir, "sleep.pid")
        # Only a drawing's run waits; the check before the set and --version do not.
        wrapper = os.path.join(bin_dir, "cadhost")
        with open(wrapper, "w") as f:
            f.write('#!/bin/sh\ncase " $* " in *" --drawing "*)\n'
                    '  sleep 600 &\n  echo $! > %s.tmp && mv %s.tmp %s\n  wait\n  exit 0;;\n'
                    'esac\nexec %s "$@"\n'
                    % (self.pid_file, self.pid_file, self.pid_file, CADHOST))
        os.chmod(wrapper, os.stat(wrapper).st_mode | stat.S_IXUSR)
        with open(os.path.join(self.dir, "a.json"), "w") as f:
            f.write("{}")
        with open(os.path.join(self.dir, "script.scr"), "w") as f:
            f.write("\n")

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
            ("the time-out", ["--timeout", "1"], None, 2, "timed out"),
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


if __name__ == "__main__":
    unittest.main()
