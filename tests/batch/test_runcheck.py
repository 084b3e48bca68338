#!/usr/bin/env python3
"""Tests of what cadbatch checks for the whole run: the check before the set, the
script's unknown commands, the run's fingerprint that --resume and --retry-failed
trust, cadhost's read threads under full load, and shards run through GNU parallel.

Run one group: test_runcheck.py GROUP (a TestCase name below); the build's folders
come from the environment as for test_batch.py.
"""
import json
import os
import shutil
import stat
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_batch import (CADBATCH, CADHOST, MODULES, TESTMODULES, SetFixture,  # noqa: E402
                        cadbatch, read_jsonl, relative_result, run_args)

# The drawings a script can finish as done: no refusal, abort, rule or trouble.
ONLY_DONE = ("refused", "abort", "rule", "crash", "hang")


def rows_of(path):
    """The rows of a report or log by path, a log's fingerprint left out."""
    return {r["path"]: r for r in read_jsonl(path) if "fingerprint" not in r}


def transcript_times(root, paths):
    times = {}
    for path in paths:
        name = os.path.join(root, "out", relative_result(path) + ".transcript")
        times[path] = os.stat(name).st_mtime_ns if os.path.exists(name) else None
    return times


class Preflight(SetFixture):
    """A module that does not load or a fault cadhost refuses ends the run once."""

    def test_a_run_cadhost_refuses_is_refused_once_before_any_drawing(self):
        table = [
            ("a module not found", ["--load", "nosuch"], "cannot load module nosuch: no nosuch.so"),
            ("a module without an entry point",
             ["--load", os.path.join(TESTMODULES, "tm_noentry.so")], "no acrxEntryPoint"),
            ("an unknown fault", ["--load", "proxsweep", "--fault", "bogus=3"],
             'unknown operation "bogus"'),
        ]
        scratch = self.path("tmp")  # where the check's output goes, and must not stay
        os.makedirs(scratch)
        for name, extra, said in table:
            with self.subTest(name):
                shutil.rmtree(self.path("out"), True)
                proc = subprocess.run([CADBATCH, "--script", "script.scr", "--out", "out"] +
                                      extra + ["--report", "r.jsonl", "set"], cwd=self.dir,
                                      env=dict(os.environ, TMPDIR=scratch), timeout=600,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                self.assertEqual(proc.returncode, 1, proc.stderr)
                lines = proc.stderr.splitlines()
                self.assertEqual(len(lines), 1, proc.stderr)
                self.assertIn("refused before any drawing", lines[0])
                self.assertIn(said, lines[0])
                # No drawing ran: no transcript, no log, no report; only the lock that
                # the run took before the check.
                self.assertEqual(os.listdir(self.path("out")), ["cadbatch.lock"])
                self.assertFalse(os.path.exists(self.path("r.jsonl")))
                self.assertEqual(os.listdir(scratch), [])

    def test_set_stays_per_drawing(self):
        # Only the drawings that ask for trouble have the system variable TMTROUBLE
        # (a new drawing has not): a --set of it is no refusal of the run, since the
        # check sets nothing. Those drawings take it and are done; the rest refuse it.
        proc = cadbatch(run_args(self.manifest, "out", "--set", "TMTROUBLE=0", "--report",
                                 "r.jsonl", "set"), self.dir, expect=2)
        self.assertNotIn("refused before any drawing", proc.stderr)
        rows = rows_of(self.path("r.jsonl"))
        self.assertEqual(sorted(rows), sorted(self.drawings))
        for path, row in rows.items():
            with self.subTest(path=path):
                kind = self.drawings[path]["kind"]
                self.assertEqual(row["outcome"], "done" if kind == "crash" else "refused")


class StrictScript(SetFixture):
    """A typo in the script refuses each drawing, unless --lenient-script."""
    LEAVE_OUT = ONLY_DONE

    def test_an_unknown_command_refuses_every_drawing_and_saves_nothing(self):
        with open(self.path("typo.scr"), "w") as f:
            f.write("CLAEN\nCLEAN\n")
        args = [CADBATCH, "--load", "proxsweep", "--script", "typo.scr", "--out", "out",
                "--report", "r.jsonl", "set"]
        cadbatch(args, self.dir, expect=2)
        rows = rows_of(self.path("r.jsonl"))
        self.assertEqual(sorted(rows), sorted(self.drawings))
        for path, row in rows.items():
            with self.subTest(path=path):
                # Nothing saved: the drawing still holds what it held.
                self.assertEqual((row["outcome"], row["exit"], row["result"], row["after"]),
                                 ("refused", 1, "", self.drawings[path]["before"]))
                self.assertFalse(os.path.exists(self.path("out", relative_result(path))))
                with open(self.path("out", relative_result(path) + ".stderr")) as f:
                    self.assertTrue(f.read().startswith('cadhost: Unknown command "CLAEN".'))
                # cadhost's refusal, which may go on with where it met the command.
                self.assertTrue(row["message"].startswith('Unknown command "CLAEN".'),
                                row["message"])

        cadbatch(args + ["--lenient-script"], self.dir, expect=0)
        for path, row in rows_of(self.path("r.jsonl")).items():
            with self.subTest(path=path):
                self.assertEqual((row["outcome"], row["after"]),
                                 ("done", self.drawings[path]["after"]))


class Fingerprint(SetFixture):
    """--resume trusts the log only when the run is the one that wrote it."""

    def first_run(self, module=None):
        """The first run (with a module of its own in place of tm_rules, when given):
        its arguments, its log's bytes and the times of its transcripts."""
        args = run_args(self.manifest, "out", "--report", "r.jsonl", "set")
        if module:
            args = [module if a.endswith("/tm_rules.so") else a for a in args]
        cadbatch(args, self.dir, expect=2)
        with open(self.path("out", "cadbatch.jsonl"), "rb") as f:
            log = f.read()
        return args, log, transcript_times(self.dir, self.drawings)

    def test_the_log_begins_with_the_fingerprint_and_readers_pass_over_it(self):
        self.first_run()
        first = read_jsonl(self.path("out", "cadbatch.jsonl"))[0]["fingerprint"]
        self.assertEqual(sorted(first), ["cadhost", "census", "fault", "inPlace", "modules",
                                         "script", "set"])
        self.assertEqual([m["load"] for m in first["modules"]],
                         [os.path.join(MODULES, "proxsweep.so"),
                          os.path.join(TESTMODULES, "tm_rules.so"),
                          os.path.join(TESTMODULES, "tm_trouble.so")])
        self.assertEqual(first["fault"], self.manifest["faults"])
        self.assertTrue(first["cadhost"].startswith("cadhost "))
        # A log given to --merge-reports merges as a report of its rows.
        cadbatch([CADBATCH, "--merge-reports", "m.jsonl", "out/cadbatch.jsonl"], self.dir, expect=2)
        self.assertEqual(rows_of(self.path("m.jsonl")), rows_of(self.path("r.jsonl")))

    def test_resume_of_another_run_is_refused_naming_what_changed(self):
        own_module = self.path("mods", "tm_rules.so")
        os.makedirs(self.path("mods"))
        with open(self.path("fixed.scr"), "w") as f:
            f.write(self.manifest["script"].replace("CLEAN", "CLEAN\nCLEAN", 1))

        def changed_module():  # the same path, other bytes
            with open(own_module, "ab") as f:
                f.write(b"\0")

        def without_trouble(args):
            at = args.index(os.path.join(TESTMODULES, "tm_trouble.so"))
            return args[:at - 1] + args[at + 1:]

        table = [
            ("the script's content", lambda a: [x if x != "script.scr" else "fixed.scr" for x in a],
             None),
            ("the modules (--load)", without_trouble, None),
            ("the modules (--load)", lambda a: a, changed_module),
            ("--set", lambda a: a[:1] + ["--set", "CMDDIA=0"] + a[1:], None),
            ("--fault", lambda a: a[:1] + ["--fault", "close:FFFF=5"] + a[1:], None),
            ("--in-place", lambda a: a[:1] + ["--in-place"] + a[1:], None),
        ]
        for i, (words, change, before) in enumerate(table):
            with self.subTest(words, case=i):
                shutil.rmtree(self.path("out"), True)
                shutil.copy(os.path.join(TESTMODULES, "tm_rules.so"), own_module)
                args, log, times = self.first_run(own_module)
                if before:
                    before()
                proc = cadbatch(change(args) + ["--resume"], self.dir, expect=1)
                self.assertIn("differs from the one that wrote out/cadbatch.jsonl in " + words,
                              proc.stderr)
                with open(self.path("out", "cadbatch.jsonl"), "rb") as f:
                    self.assertEqual(f.read(), log)  # the log is kept as it was
                self.assertEqual(transcript_times(self.dir, self.drawings), times)

    def test_the_same_run_resumes_whatever_the_script_is_called(self):
        args, _, _ = self.first_run()
        shutil.copy(self.path("script.scr"), self.path("same.scr"))
        args = [a if a != "script.scr" else "same.scr" for a in args]
        proc = cadbatch(args + ["--resume"], self.dir, expect=2)
        done = sum(1 for d in self.drawings.values() if d["outcome"] == "done")
        self.assertIn("%d of %d drawings were done" % (done, len(self.drawings)), proc.stderr)

    def test_a_log_without_a_fingerprint_is_not_trusted(self):
        args, _, times = self.first_run()
        log = self.path("out", "cadbatch.jsonl")
        with open(log) as f:
            lines = f.read().splitlines(True)
        with open(log, "w") as f:  # as an older cadbatch wrote it
            f.writelines(lines[1:])
        proc = cadbatch(args + ["--resume"], self.dir, expect=1)
        self.assertIn("has no fingerprint", proc.stderr)
        self.assertEqual(transcript_times(self.dir, self.drawings), times)


class RetryFailed(SetFixture):
    def test_only_the_drawings_whose_last_row_is_not_done_run_again(self):
        args = run_args(self.manifest, "out", "--report", "r.jsonl", "set")
        proc = cadbatch(args + ["--retry-failed"], self.dir, expect=1)
        self.assertIn("--retry-failed: no log of an earlier run", proc.stderr)

        cadbatch(args, self.dir, expect=2)
        first = rows_of(self.path("r.jsonl"))
        times = transcript_times(self.dir, first)
        # A drawing added since: the earlier run never reached it.
        shutil.copy(self.path(sorted(self.drawings)[0]), self.path("set", "new.json"))
        # A done drawing whose input changed: --resume would run it, --retry-failed not.
        done = sorted(p for p, r in first.items() if r["outcome"] == "done")
        future = time.time() + 5
        os.utime(self.path(done[0]), (future, future))
        time.sleep(0.05)

        proc = cadbatch(args + ["--retry-failed"], self.dir, expect=2)
        self.assertIn("%d of %d drawings were done" % (len(done), len(first) + 1), proc.stderr)
        self.assertIn("1 of %d drawings were not run" % (len(first) + 1), proc.stderr)
        again = rows_of(self.path("r.jsonl"))
        self.assertEqual(sorted(again), sorted(first))  # no row for the new drawing
        now = transcript_times(self.dir, first)
        for path, row in first.items():
            with self.subTest(path=path):
                if row["outcome"] == "done":
                    self.assertEqual(again[path], row)
                    self.assertEqual(now[path], times[path])
                else:
                    self.assertNotEqual(now[path], times[path])
                    self.assertGreater(again[path]["finished"], row["finished"])
        self.assertFalse(os.path.exists(self.path("out", "new.json.transcript")))
        self.assertRegex(proc.stdout, r"(?m)^not run +1$")

        # Every row done, but a drawing left out: the set is not done.
        os.makedirs(self.path("clean"))
        shutil.copy(self.path(done[1]), self.path("clean", "a.json"))
        clean = run_args(self.manifest, "out2", "clean")
        cadbatch(clean, self.dir, expect=0)
        shutil.copy(self.path(done[1]), self.path("clean", "b.json"))
        proc = cadbatch(clean + ["--retry-failed"], self.dir, expect=2)
        self.assertRegex(proc.stdout, r"(?m)^not run +1$")


class CadhostArguments(SetFixture):
    """What cadbatch asks of each cadhost, seen by a cadhost that notes its arguments."""
    LEAVE_OUT = ONLY_DONE
    COUNT = len(os.sched_getaffinity(0)) + 1  # enough to keep every core busy

    def setUp(self):
        super().setUp()
        bin_dir = self.path("bin")
        os.makedirs(bin_dir)
        shutil.copy(CADBATCH, bin_dir)
        self.noted = self.path("argv.txt")
        wrapper = os.path.join(bin_dir, "cadhost")
        with open(wrapper, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> %s\nexec %s "$@"\n' % (self.noted, CADHOST))
        os.chmod(wrapper, os.stat(wrapper).st_mode | stat.S_IXUSR)
        self.cadbatch = os.path.join(bin_dir, "cadbatch")

    def drawing_runs(self, extra, inputs):
        if os.path.exists(self.noted):
            os.remove(self.noted)
        shutil.rmtree(self.path("out"), True)
        cadbatch([self.cadbatch, "--load", os.path.join(MODULES, "proxsweep.so"), "--script",
                  "script.scr", "--out", "out"] + extra + [inputs], self.dir, expect=0)
        with open(self.noted) as f:
            return [line.split() for line in f if "--drawing" in line.split()]

    def test_strict_script_and_one_read_thread_under_full_load(self):
        with open(self.path("script.scr"), "w") as f:
            f.write("CLEAN\n")
        cores = len(os.sched_getaffinity(0))
        table = [
            ("every core busy", ["--jobs", str(cores)], "set", True, True),
            ("more jobs than cores", ["--jobs", str(cores + 3)], "set", True, True),
            ("lenient", ["--jobs", str(cores), "--lenient-script"], "set", False, True),
            ("in place, every core busy", ["--jobs", str(cores), "--in-place"], "set", True, True),
        ]
        if cores > 1:
            table += [("cores to spare", ["--jobs", str(cores - 1)], "set", True, False),
                      ("fewer drawings than cores", ["--jobs", str(cores)], "set/projA", True,
                       False)]
        for name, extra, inputs, strict, one_thread in table:
            with self.subTest(name):
                runs = self.drawing_runs(extra, inputs)
                drawings = [p for p in self.drawings if p.startswith(inputs + "/")]
                main = [r for r in runs if "--proxy-census" in r]
                self.assertEqual(len(main), len(drawings))
                for argv in runs:
                    threads = argv[argv.index("--read-threads") + 1] \
                        if "--read-threads" in argv else None
                    self.assertEqual(threads, "1" if one_thread else None, argv)
                for argv in main:
                    self.assertEqual("--strict-script" in argv, strict, argv)


class ParallelShards(SetFixture):
    """The manual's recipe for several machines, run: three shards through GNU
    parallel (local jobs in place of ssh hosts), merged, against one whole run."""
    COUNT = 30

    def test_three_shards_through_parallel_merge_to_the_whole_run(self):
        if not shutil.which("parallel"):
            self.skipTest("GNU parallel is not installed (scripts/deps.sh)")
        whole = run_args(self.manifest, "whole", "--jobs", "4", "--report", "whole.jsonl", "set")
        whole_exit = cadbatch(whole, self.dir).returncode
        shard = " ".join("'%s'" % a for a in run_args(self.manifest, "out", "--jobs", "2",
                                                      "--shard", "{}/3", "--report",
                                                      "reports/shard-{}.csv", "set"))
        os.makedirs(self.path("reports"))
        env = dict(os.environ, HOME=self.dir)  # parallel's citation notice stays away
        proc = subprocess.run(["parallel", "--will-cite", "--jobs", "3", shard, ":::", "0", "1",
                               "2"], cwd=self.dir, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=600)
        # parallel's exit status is the number of jobs that failed: each shard holds a
        # drawing that is not done, as the whole run does.
        self.assertEqual(proc.returncode, 3 if whole_exit == 2 else 0, proc.stderr)
        cadbatch([CADBATCH, "--merge-reports", "all.jsonl", "reports/shard-0.csv",
                  "reports/shard-1.csv", "reports/shard-2.csv"], self.dir, expect=whole_exit)

        def facts(path):
            return {p: (r["outcome"], r["exit"], r["before"], r["after"], r.get("message", ""))
                    for p, r in rows_of(path).items()}
        merged, single = facts(self.path("all.jsonl")), facts(self.path("whole.jsonl"))
        self.assertEqual(sorted(merged), sorted(self.drawings))
        self.assertEqual(merged, single)
        for i in range(3):
            self.assertTrue(os.path.exists(self.path("out", "cadbatch.shard-%d-of-3.jsonl" % i)))


if __name__ == "__main__":
    unittest.main()
