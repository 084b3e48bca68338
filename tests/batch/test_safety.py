#!/usr/bin/env python3
"""Tests of what cadbatch does so that no drawing is lost: backups, a run killed
between two steps, inputs reached through symbolic links, the lock of a run's log,
report files and lists of inputs.

Run one group: test_safety.py GROUP (a TestCase name below); the build's folders come
from the environment, as for test_batch.py.
"""
import os
import shutil
import signal
import socket
import stat
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_batch import (CADBATCH, SetFixture, cadbatch, read_csv, read_jsonl,  # noqa: E402
                        relative_result, run_args)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def backups_of(path, suffix=".orig"):
    """The backups beside path: {name: bytes}."""
    folder, base = os.path.split(path)
    return {name: read(os.path.join(folder, name)) for name in sorted(os.listdir(folder))
            if name.startswith(base + suffix)}


class InPlaceFixture(SetFixture):
    COUNT = 12

    def setUp(self):
        super().setUp()
        self.originals = {p: read(self.path(p)) for p in self.drawings}
        self.done = sorted(p for p, d in self.drawings.items() if d["outcome"] == "done")

    def in_place(self, *extra, env=None, expect=2):
        args = run_args(self.manifest, "out", "--jobs", "1", "--in-place", "--backup", ".orig",
                        "--report", "r.jsonl", *extra, "set")
        proc = subprocess.run(args, cwd=self.dir, capture_output=True, text=True, timeout=600,
                              env=dict(os.environ, **(env or {})))
        self.assertEqual(proc.returncode, expect, proc.stderr)
        return proc


class Backups(InPlaceFixture):
    def test_backups_are_numbered_and_never_overwritten(self):
        # Backups that were there before: the plain name of one drawing is free but
        # it has a numbered one; names that are no number are no backup.
        planted = self.path(self.done[0])
        with open(planted + ".orig.7", "w") as f:
            f.write("an older backup")
        with open(planted + ".orig.x", "w") as f:
            f.write("not a backup")

        self.in_place()
        with open(self.path("out", relative_result(self.done[0]) + ".transcript")) as f:
            self.assertIn("cadbatch: the input as it was is kept as %s.orig.8\n" %
                          os.path.realpath(planted), f.read())
        once = {p: read(self.path(p)) for p in self.done}
        self.in_place()
        twice = {p: read(self.path(p)) for p in self.done}
        self.in_place()
        for path in self.drawings:
            with self.subTest(path=path):
                found = backups_of(self.path(path))
                if path == self.done[0]:
                    # Each run one above the highest number; the third run found the
                    # newest backup holding the input's bytes and made none.
                    self.assertEqual(found, {
                        os.path.basename(path) + ".orig.7": b"an older backup",
                        os.path.basename(path) + ".orig.8": self.originals[path],
                        os.path.basename(path) + ".orig.9": once[path],
                        os.path.basename(path) + ".orig.x": b"not a backup"})
                elif path in once:
                    self.assertEqual(twice[path], once[path])  # cleaning again changes nothing
                    self.assertEqual(found, {os.path.basename(path) + ".orig": self.originals[path],
                                             os.path.basename(path) + ".orig.1": once[path]})
                else:
                    self.assertEqual(found, {})
                    self.assertEqual(read(self.path(path)), self.originals[path])


class KilledRun(InPlaceFixture):
    """cadbatch killed by its test hook between two steps of the third done drawing,
    then resumed: no backup replaced, every original kept."""

    def test_resumed_after_a_kill_keeps_every_original(self):
        table = [
            # moment, the killed drawing's input after the kill, drawings the resumed
            # run takes as done by the killed one
            ("copy", "cleaned", 3),
            ("backup", "original", 2),
        ]
        for moment, left, skipped in table:
            with self.subTest(moment=moment):
                shutil.rmtree(self.path("out"), True)
                for path, text in self.originals.items():
                    for name in backups_of(self.path(path)):
                        os.remove(os.path.join(os.path.dirname(self.path(path)), name))
                    with open(self.path(path), "wb") as f:
                        f.write(text)
                self.in_place(env={"CADBATCH_TEST_KILL_AFTER": moment + ":3"},
                              expect=-signal.SIGKILL)
                killed = self.done[2]
                logged = {r["path"] for r in read_jsonl(self.path("out", "cadbatch.jsonl"))
                          if "fingerprint" not in r}
                self.assertNotIn(killed, logged)
                self.assertIn(self.done[1], logged)
                result = read(self.path("out", relative_result(killed)))
                self.assertEqual(read(self.path(killed)) == result, left == "cleaned")

                proc = self.in_place("--resume")
                self.assertIn("%d of %d drawings were done" % (skipped, len(self.drawings)),
                              proc.stderr)
                rows = {r["path"]: r for r in read_jsonl(self.path("r.jsonl"))}
                row = rows[killed]
                self.assertEqual((row["outcome"], row["exit"], row["result"]), ("done", 0, killed))
                self.assertEqual((row["before"], row["after"]),
                                 (self.drawings[killed]["before"], self.drawings[killed]["after"]))
                for path in self.done:
                    self.assertEqual(backups_of(self.path(path)),
                                     {os.path.basename(path) + ".orig": self.originals[path]})
                    self.assertEqual(read(self.path(path)),
                                     read(self.path("out", relative_result(path))))


class Links(SetFixture):
    """Inputs reached through symbolic links: real/ holds drawings, links/ links to them."""
    COUNT = 12

    def setUp(self):
        super().setUp()
        os.makedirs(self.path("real"))
        os.makedirs(self.path("links"))
        os.makedirs(self.path("elsewhere"))
        self.names = []
        for i, path in enumerate(sorted(p for p, d in self.drawings.items()
                                        if d["outcome"] == "done")[:3]):
            name = "p%d.json" % i
            shutil.copy(self.path(path), self.path("real", name))
            os.symlink(os.path.join("..", "real", name), self.path("links", name))
            self.names.append(name)
        shutil.copy(self.path("real", "p0.json"), self.path("elsewhere", "only.json"))
        os.symlink("../elsewhere/only.json", self.path("links", "only.json"))
        os.symlink("../real/nothing.json", self.path("links", "gone.json"))
        os.symlink("../real/nothing.txt", self.path("links", "gone.txt"))
        self.originals = {n: read(self.path("real", n)) for n in self.names}

    def test_in_place_through_a_link_backs_up_and_replaces_its_target(self):
        proc = cadbatch(run_args(self.manifest, "out", "--in-place", "--backup", ".orig",
                                 "--report", "r.jsonl", "links"), self.dir, expect=2)
        rows = {r["path"]: r for r in read_jsonl(self.path("r.jsonl"))}
        self.assertEqual(sorted(rows), sorted(["links/gone.json", "links/only.json"] +
                                              ["links/" + n for n in self.names]))
        for name in self.names:
            with self.subTest(name=name):
                link = self.path("links", name)
                self.assertEqual(rows["links/" + name]["outcome"], "done")
                self.assertTrue(os.path.islink(link))
                self.assertEqual(read(self.path("real", name)), read(self.path("out", name)))
                self.assertNotEqual(read(self.path("real", name)), self.originals[name])
                # The backup holds the bytes the save replaced, beside the file replaced.
                self.assertEqual(backups_of(self.path("real", name)),
                                 {name + ".orig": self.originals[name]})
                self.assertEqual(backups_of(link), {})
        gone = rows["links/gone.json"]
        self.assertEqual((gone["outcome"], gone["exit"], gone["result"], gone["before"],
                          gone["after"]), ("refused", 1, "", None, None))
        self.assertEqual(gone.get("message", "dangling link"), "dangling link")
        self.assertFalse(os.path.exists(self.path("out", "gone.json.transcript")))
        warnings = [line for line in proc.stderr.splitlines() if "links/gone.json" in line]
        self.assertEqual(len(warnings), 1, proc.stderr)
        self.assertRegex(warnings[0], r"^cadbatch: warning: links/gone\.json: .*does not exist")
        self.assertNotIn("gone.txt", proc.stderr)  # not named as a drawing: not one

    def test_a_file_reached_directly_and_through_a_link_is_taken_under_its_direct_path(self):
        for order in (["links", "real"], ["real", "links"]):
            with self.subTest(order=order):
                cadbatch([CADBATCH, "--census", "--out", "out", "--report", "r.jsonl"] + order,
                         self.dir, expect=2)
                paths = [r["path"] for r in read_jsonl(self.path("r.jsonl"))]
                self.assertEqual(paths, ["links/gone.json", "links/only.json"] +
                                 ["real/" + n for n in self.names])


class Lock(SetFixture):
    """A run that holds its log's lock while a drawing of its set hangs."""
    COUNT = 6

    def start_holder(self):
        with open(self.path("set", "a_hang.json"), "w") as f:
            f.write('{"sysvars": {"TMTROUBLE": 2}}')
        args = run_args(self.manifest, "out", "--jobs", "1", "set")
        args[args.index("--timeout"):args.index("--timeout") + 2] = []
        holder = subprocess.Popen(args, cwd=self.dir, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(self.end, holder)
        # It runs the drawing that hangs first, so its transcript says it holds the lock.
        deadline = time.time() + 60
        transcript = self.path("out", "a_hang.json.transcript")
        # Until the command that hangs is on its transcript: what cadhost writes before
        # it (slowly, under the sanitizers) must not land after the test has read it.
        while not (os.path.exists(transcript) and b"TMTROUBLE" in read(transcript)):
            self.assertLess(time.time(), deadline)
            self.assertIsNone(holder.poll())
            time.sleep(0.05)
        return holder

    def end(self, holder):
        """SIGKILL to cadbatch and to the cadhost it runs (in a process group of its own)."""
        if holder.poll() is not None:
            return
        with open("/proc/%d/task/%d/children" % (holder.pid, holder.pid)) as f:
            children = [int(pid) for pid in f.read().split()]
        holder.kill()
        holder.wait()
        for pid in children:
            try:
                os.killpg(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def test_a_second_run_on_the_same_log_is_refused_at_once(self):
        holder = self.start_holder()
        kept = ["cadbatch.jsonl", "cadbatch.lock", "a_hang.json.transcript"]
        before = {name: read(self.path("out", name)) for name in kept}
        names = sorted(os.listdir(self.path("out")))
        os.makedirs(self.path("other"))
        done = sorted(p for p, d in self.drawings.items() if d["outcome"] == "done")
        shutil.copy(self.path(done[0]), self.path("other", "o.json"))
        table = [
            ("the same run", run_args(self.manifest, "out", "set")),
            ("a census", [CADBATCH, "--census", "--out", "out", "set"]),
            ("a merge into its log", [CADBATCH, "--merge-reports", "out/cadbatch.jsonl",
                                      "out/cadbatch.jsonl"]),
        ]
        for name, args in table:
            with self.subTest(name):
                proc = cadbatch(args, self.dir, expect=1)
                self.assertIn("process %d on %s" % (holder.pid, socket.gethostname()), proc.stderr)
                self.assertIn("out/cadbatch.lock", proc.stderr)
                self.assertEqual({n: read(self.path("out", n)) for n in kept}, before)
                self.assertEqual(sorted(os.listdir(self.path("out"))), names)
        # A shard of a set keeps a log and a lock of its own beside the others.
        cadbatch(run_args(self.manifest, "out", "--shard", "0/2", "--report", "s.jsonl", "other"),
                 self.dir, expect=0)
        self.assertTrue(os.path.exists(self.path("out", "cadbatch.shard-0-of-2.lock")))
        self.assertEqual([r["path"] for r in read_jsonl(self.path("s.jsonl"))], ["other/o.json"])

        # Killed, its lock is gone with it: the next run goes on.
        self.end(holder)
        os.remove(self.path("set", "a_hang.json"))
        cadbatch(run_args(self.manifest, "out", "--report", "r.jsonl", "set"), self.dir)
        self.assertEqual(sorted(r["path"] for r in read_jsonl(self.path("r.jsonl"))),
                         sorted(self.drawings))


    def test_without_flock_the_run_warns_and_goes_on(self):
        env = dict(os.environ, CADBATCH_TEST_FAULT="lockLog:cadbatch.lock=37")  # ENOLCK
        proc = subprocess.run([CADBATCH, "--census", "--out", "out", "--report", "r.jsonl", "set"],
                              cwd=self.dir, capture_output=True, text=True, env=env, timeout=600)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertIn("cadbatch: warning: cannot lock out/cadbatch.lock (No locks available): "
                      "a second run on the same log would not be refused\n", proc.stderr)
        self.assertEqual(sorted(r["path"] for r in read_jsonl(self.path("r.jsonl"))),
                         sorted(self.drawings))


class ReportFiles(SetFixture):
    COUNT = 6

    def test_a_report_that_is_a_link_is_written_through_it(self):
        os.makedirs(self.path("reports"))
        with open(self.path("reports", "kept.csv"), "w") as f:
            f.write("old\n")
        os.chmod(self.path("reports", "kept.csv"), 0o640)
        os.symlink("reports/kept.csv", self.path("r.csv"))
        os.symlink("reports/new.jsonl", self.path("r.jsonl"))  # a link to a file to make
        # A name that a report's temporary once had is someone else's file.
        with open(self.path("r.csv.part"), "w") as f:
            f.write("not ours")
        cadbatch([CADBATCH, "--census", "--out", "out", "--report", "r.csv", "--report",
                  "r.jsonl", "set"], self.dir, expect=0)
        for link in ("r.csv", "r.jsonl"):
            self.assertTrue(os.path.islink(self.path(link)))
        rows = read_jsonl(self.path("reports", "new.jsonl"))
        self.assertEqual(sorted(r["path"] for r in rows), sorted(self.drawings))
        self.assertEqual(read_csv(self.path("reports", "kept.csv")), rows)
        self.assertEqual(stat.S_IMODE(os.stat(self.path("reports", "kept.csv")).st_mode), 0o640)
        self.assertEqual(read(self.path("r.csv.part")), b"not ours")
        self.assertEqual(sorted(os.listdir(self.path("reports"))), ["kept.csv", "new.jsonl"])

    def test_a_report_whose_folder_cannot_be_synced_is_written_with_a_warning(self):
        env = dict(os.environ, CADBATCH_TEST_FAULT="syncFolder=5")  # every file's folder
        proc = subprocess.run([CADBATCH, "--census", "--out", "out", "--report", "r.csv",
                               "--html", "r.html", "set"],
                              cwd=self.dir, capture_output=True, text=True, env=env, timeout=600)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        for path in ("r.csv", "r.html", "out/cadbatch.jsonl"):
            self.assertIn("cadbatch: warning: %s: written, but its folder could not be synced "
                          "(Input/output error): the replacement may not survive a power loss\n"
                          % path, proc.stderr)
        self.assertNotIn("cannot", proc.stderr)
        self.assertTrue(os.path.getsize(self.path("r.html")))
        self.assertEqual(sorted(r["path"] for r in read_csv(self.path("r.csv"))),
                         sorted(self.drawings))
        # A report that cannot be written at all is an error naming it.
        proc = cadbatch([CADBATCH, "--census", "--out", "out", "--report", "nowhere/r.csv", "set"],
                        self.dir, expect=1)
        self.assertIn("cadbatch: report nowhere/r.csv cannot be written: No such file or directory",
                      proc.stderr)


class InputLists(SetFixture):
    COUNT = 8

    def census(self, *args, stdin=None, expect=0):
        proc = subprocess.run([CADBATCH, "--census", "--out", "out", "--report", "r.jsonl"] +
                              list(args), cwd=self.dir, input=stdin, capture_output=True,
                              timeout=600)
        if expect is not None:
            self.assertEqual(proc.returncode, expect, proc.stderr)
        return proc

    def paths(self):
        return sorted(r["path"] for r in read_jsonl(self.path("r.jsonl")))

    def test_listed_inputs_are_taken_as_if_named(self):
        in_b = sorted(p for p in self.drawings if p.startswith("set/projB/"))
        others = sorted(p for p in self.drawings if not p.startswith("set/projB/"))
        odd = "set/odd\nname.json"  # a name only a NUL-separated list can hold
        shutil.copy(self.path(others[0]), self.path(odd))
        with open(self.path("list.txt"), "w", newline="") as f:
            f.write("%s\r\n\n%s\nset/projB\n" % (others[0], others[1]))
        table = [
            ("a file", ["--files-from", "list.txt"], None, [others[0], others[1]] + in_b),
            ("a file and a name", ["--files-from", "list.txt", others[2]], None,
             [others[0], others[1], others[2]] + in_b),
            ("standard input, NUL-separated", ["--files-from", "-", "-0"],
             ("\0".join([odd, others[1]]) + "\0").encode(), [odd, others[1]]),
            ("standard input, a line each", ["--files-from", "-"],
             ("%s\n%s" % (others[0], others[1])).encode(), [others[0], others[1]]),
        ]
        for name, args, stdin, expected in table:
            with self.subTest(name):
                self.census(*args, stdin=stdin, expect=None)
                self.assertEqual(self.paths(), sorted(expected))

    def test_a_bad_list_is_refused_before_anything_runs(self):
        with open(self.path("empty.txt"), "w"):
            pass
        with open(self.path("missing.txt"), "w") as f:
            f.write("set/nowhere.json\n")
        table = [
            ("no such list", ["--files-from", "nolist.txt"], "cannot read the list nolist.txt"),
            ("a listed name that is not there", ["--files-from", "missing.txt"],
             "no such drawing or folder: set/nowhere.json"),
            ("an empty list", ["--files-from", "empty.txt"], "empty.txt lists no drawing"),
            ("-0 alone", ["-0", "set"], "-0 goes with --files-from"),
        ]
        for name, args, message in table:
            with self.subTest(name):
                proc = self.census(*args, expect=1)
                self.assertIn(message, proc.stderr.decode())
                self.assertFalse(os.path.exists(self.path("r.jsonl")))


if __name__ == "__main__":
    unittest.main()
