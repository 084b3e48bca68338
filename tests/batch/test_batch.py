#!/usr/bin/env python3
"""Tests of cadbatch: the batch run over a generated set of drawings, driving the
real cadhost with the built modules (see gen_set.py for the kinds of drawing).

Run one group: test_batch.py GROUP (a TestCase name below). The build's folders
come from the environment: CADBATCH_BIN (bin/ of the build: cadbatch, cadhost),
CADBATCH_MODULES (the product modules) and CADBATCH_TESTMODULES (the test modules).
"""
import collections
import csv
import hashlib
import io
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_set  # noqa: E402

BIN = os.environ.get("CADBATCH_BIN", "")
MODULES = os.environ.get("CADBATCH_MODULES", "")
TESTMODULES = os.environ.get("CADBATCH_TESTMODULES", "")
CADBATCH = os.path.join(BIN, "cadbatch")
CADHOST = os.path.join(BIN, "cadhost")
# Long enough for a drawing of the set on a loaded machine under the sanitizers;
# only the drawings that hang reach it.
TIMEOUT = "15"
EXIT_OF = {"done": 0, "refused": 1, "rule broken": 2, "aborted": 3,
           "crashed": -signal.SIGABRT, "timed out": -signal.SIGKILL}
SIGNAL_OF = {"crashed": "SIGABRT", "timed out": "SIGKILL"}
SAVED = ("done", "rule broken")


def expected_after(want, in_place=False):
    """What a drawing of the manifest holds after the run: the saved drawing's
    proxies, else (refused, aborted, crashed, timed out; in place also rule broken,
    whose input is as it was) the proxies it was read with; None when never read."""
    saved = want["outcome"] == "done" or (want["outcome"] == "rule broken" and not in_place)
    return want["after"] if saved else want["before"]


def expected_message(row, want, timeout=TIMEOUT):
    """The part of the row's message that its kind fixes."""
    return {"done": "",
            "refused": row["path"] + ": line ",
            "rule broken": "contract violation: TMLEAVEOPEN: AcDbLine 7E00",
            "aborted": "Failed AcDbObject::close()",
            "crashed": "SIGABRT",
            "timed out": "timed out after %s s" % timeout}[want["outcome"]]


def modules():
    return ["--load", os.path.join(MODULES, "proxsweep.so"),
            "--load", os.path.join(TESTMODULES, "tm_rules.so"),
            "--load", os.path.join(TESTMODULES, "tm_trouble.so")]


def run_args(manifest, out, *extra):
    args = [CADBATCH] + modules() + ["--script", "script.scr"]
    for fault in manifest["faults"]:
        args += ["--fault", fault]
    return args + ["--timeout", TIMEOUT, "--out", out] + list(extra)


def cadbatch(args, cwd, expect=None):
    proc = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, timeout=600)
    if expect is not None and proc.returncode != expect:
        raise AssertionError("cadbatch exit %d, expected %d\n%s\n%s" %
                             (proc.returncode, expect, proc.stdout, proc.stderr))
    return proc


def read_jsonl(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def read_csv(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    for row in rows:
        row["exit"] = int(row["exit"])
        row["seconds"] = float(row["seconds"])
        row["finished"] = float(row["finished"])
        for key in ("before", "after"):
            row[key] = json.loads(row[key]) if row[key] else None
    return rows


def tree_digest(root):
    """Every file under root with its bytes' digest and its mtime."""
    found = {}
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = (hashlib.sha256(f.read()).hexdigest(),
                                                      os.stat(path).st_mtime_ns)
    return found


def relative_result(path):
    """set/projA/x.json -> projA/x.json, its place under --out."""
    return os.path.relpath(path, "set")


class SetFixture(unittest.TestCase):
    """A fresh folder with a generated set; COUNT drawings without LEAVE_OUT kinds."""
    COUNT = 24
    LEAVE_OUT = ("hang",)

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cadbatch_test_")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.manifest = gen_set.generate(self.dir, self.COUNT, self.LEAVE_OUT)
        self.drawings = self.manifest["drawings"]

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def outcome_counts(self):
        return collections.Counter(d["outcome"] for d in self.drawings.values())


class BatchRun(unittest.TestCase):
    """One run over a set of 200 drawings of every kind, checked from many sides."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="cadbatch_test_")
        cls.manifest = gen_set.generate(cls.dir, 200)
        cls.drawings = cls.manifest["drawings"]
        cls.inputs_before = tree_digest(os.path.join(cls.dir, "set"))
        cls.proc = cadbatch(run_args(cls.manifest, "out", "--jobs", "4", "--report", "r.csv",
                                     "--report", "r.jsonl", "set"), cls.dir, expect=2)
        cls.rows = read_jsonl(os.path.join(cls.dir, "r.jsonl"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, True)

    def test_every_outcome_appears_with_its_counts_and_each_row_is_right(self):
        expected = collections.Counter(d["outcome"] for d in self.drawings.values())
        self.assertEqual(set(expected), set(EXIT_OF))  # the set holds every outcome
        self.assertEqual(collections.Counter(r["outcome"] for r in self.rows), expected)
        self.assertEqual([r["path"] for r in self.rows], sorted(self.drawings))
        for row in self.rows:
            want = self.drawings[row["path"]]
            with self.subTest(path=row["path"], kind=want["kind"]):
                self.assertEqual(row["outcome"], want["outcome"])
                self.assertEqual(row["exit"], EXIT_OF[want["outcome"]])
                self.assertEqual(row["before"], want["before"])
                self.assertEqual(row["after"], expected_after(want))
                self.assertGreater(row["seconds"], 0)
                saved = want["outcome"] in SAVED
                self.assertEqual(row["result"],
                                 os.path.join("out", relative_result(row["path"])) if saved else "")
                message = expected_message(row, want)
                if want["outcome"] in ("refused", "rule broken"):
                    self.assertTrue(row["message"].startswith(message), row["message"])
                elif want["outcome"] == "aborted":
                    self.assertTrue(row["message"].endswith(message), row["message"])
                else:
                    self.assertEqual(row["message"], message)
                self.assertEqual(row["signal"], SIGNAL_OF.get(want["outcome"], ""))
                self.assertEqual(row["shard"], "")

    def test_the_csv_report_holds_the_same_rows(self):
        self.assertEqual(read_csv(os.path.join(self.dir, "r.csv")), self.rows)

    def test_summary_table_counts_outcomes_and_proxies(self):
        out = self.proc.stdout
        for outcome, n in collections.Counter(d["outcome"] for d in self.drawings.values()).items():
            self.assertRegex(out, r"(?m)^%s +%d$" % (re.escape(outcome), n))
        self.assertRegex(out, r"(?m)^total +200$")
        # A drawing not saved still holds its proxies: they count after as before.
        totals = [0, 0, 0, 0]
        for d in self.drawings.values():
            after = expected_after(d)
            for i, (census, what) in enumerate([(d["before"], "entities"), (d["before"], "objects"),
                                                (after, "entities"), (after, "objects")]):
                totals[i] += sum(c[what] for c in (census or {}).values())
        self.assertRegex(out, r"(?m)^TOTAL +%d +%d +%d +%d$" % tuple(totals))
        kept = sum(1 for d in self.drawings.values()
                   if d["before"] is not None and d["outcome"] not in SAVED)
        self.assertIn("After: %d drawings not saved count the proxies they still hold." % kept, out)
        self.assertRegex(out, r"(?m)^Tricky, \"quoted\" app +\d+ +\d+ +\d+ +\d+$")

    def test_summary_lists_the_drawings_not_done_grouped_by_message(self):
        listed = self.proc.stdout.split("\nNot done:\n")[1].splitlines()
        # Drawings that share outcome and message are one line, the biggest first:
        # the aborts, rule broken, crashes and time-outs each share theirs; every
        # refusal names its own file. Twenty lines, then the rest counted.
        counts = collections.Counter(d["outcome"] for d in self.drawings.values())
        self.assertEqual(len(listed), 21)
        groups = sorted(((counts[o], o) for o in ("aborted", "rule broken", "crashed", "timed out")),
                        key=lambda g: -g[0])
        for line, (n, outcome) in zip(listed, groups):
            self.assertRegex(line, r"^  %s +%d drawings: " % (outcome, n))
        self.assertIn("  crashed      5 drawings: SIGABRT", listed)
        self.assertIn("  timed out    3 drawings: timed out after %s s" % TIMEOUT, listed)
        refused = sorted(p for p, d in self.drawings.items() if d["outcome"] == "refused")
        for line, path in zip(listed[len(groups):20], refused):
            self.assertRegex(line, r"^  refused +%s: line \d+, column \d+: " % re.escape(path))
        self.assertEqual(listed[20], "  and %d more, see the report" % (len(refused) - 16))

    def test_results_read_back_with_what_the_report_says_is_left(self):
        # The results themselves as a set: only the saved drawings are taken (no
        # transcript, census or log), and each holds the proxies its row lists after.
        proc = cadbatch([CADBATCH, "--census", "--out", "reread", "--report", "reread.jsonl", "out"],
                        self.dir, expect=0)
        reread = {r["path"]: r for r in read_jsonl(os.path.join(self.dir, "reread.jsonl"))}
        saved = {os.path.join("out", relative_result(r["path"])): r for r in self.rows if r["result"]}
        self.assertEqual(sorted(reread), sorted(saved))
        for path, row in saved.items():
            with self.subTest(path=path):
                self.assertEqual(reread[path]["outcome"], "done")
                # What the cleaner made of its own class is no proxy while it is
                # loaded, but is one of "UTILS" read without it; the cleaned
                # objects are erased and not counted.
                owned = self.drawings[row["path"]]["kind"] == "owned"
                expected = dict(row["after"])
                if owned:
                    expected["UTILS"] = {"entities": 0, "objects": 1}
                self.assertEqual(reread[path]["before"], expected)
        self.assertIn("done", proc.stdout)

    def test_transcript_and_errors_lie_beside_each_result(self):
        for row in self.rows:
            base = os.path.join(self.dir, "out", relative_result(row["path"]))
            with self.subTest(path=row["path"]):
                with open(base + ".transcript") as f:
                    transcript = f.read()
                with open(base + ".stderr") as f:
                    errors = f.read()
                outcome = row["outcome"]
                if outcome in ("done", "rule broken", "aborted"):
                    self.assertIn("Command: CLEAN", transcript)
                if outcome == "done":
                    self.assertEqual(errors, "")
                if outcome == "rule broken":
                    self.assertIn("contract violation: TMLEAVEOPEN: AcDbLine 7E00", errors)
                if outcome == "aborted":
                    self.assertIn("Failed AcDbObject::close()", transcript)
                if outcome == "refused":
                    self.assertIn(row["path"] + ":", errors)
                self.assertEqual(os.path.exists(base), bool(row["result"]))

    def test_nothing_under_the_inputs_changed(self):
        self.assertEqual(tree_digest(os.path.join(self.dir, "set")), self.inputs_before)

    def test_progress_without_a_terminal_is_plain_lines(self):
        lines = self.proc.stderr.splitlines()
        self.assertTrue(lines)
        for line in lines:
            self.assertRegex(line, r"^cadbatch: \d+/200 drawings, \d+ failed, \d+\.\d/s, ")
        self.assertRegex(lines[-1], r"^cadbatch: 200/200 drawings, 50 failed, .* in all$")
        self.assertNotIn("\r", self.proc.stderr)


class Inputs(SetFixture):
    """How the set is found from the command line, and what is refused before a run."""

    def test_named_files_are_taken_whatever_their_name_and_folders_only_json(self):
        os.makedirs(self.path("extra"))
        first = sorted(self.drawings)[0]
        shutil.copy(self.path(first), self.path("extra", "named.drawing"))
        cadbatch([CADBATCH, "--census", "--out", "out", "--report", "r.jsonl", "set",
                  "extra/named.drawing", first], self.dir)
        rows = read_jsonl(self.path("r.jsonl"))
        paths = [r["path"] for r in rows]
        # The same file named again and found in its folder is taken once.
        self.assertEqual(sorted(paths), sorted(list(self.drawings) + ["extra/named.drawing"]))
        self.assertTrue(os.path.exists(self.path("out", "named.drawing.census")))
        self.assertFalse(any("notes" in p or ".bak" in p for p in paths))

    def test_results_under_out_inside_an_input_folder_are_never_inputs(self):
        args = [CADBATCH, "--load", os.path.join(MODULES, "proxsweep.so"), "--script", "script.scr",
                "--out", "set/results", "--report", "r.jsonl", "set"]
        first = cadbatch(args, self.dir)
        second = cadbatch(args, self.dir)
        self.assertEqual(first.returncode, second.returncode)
        self.assertEqual(sorted(r["path"] for r in read_jsonl(self.path("r.jsonl"))),
                         sorted(self.drawings))

    def test_version_and_help(self):
        host = subprocess.run([CADHOST, "--version"], capture_output=True, text=True).stdout
        proc = cadbatch([CADBATCH, "--version"], self.dir, expect=0)
        self.assertEqual(proc.stdout, host.replace("cadhost", "cadbatch", 1))
        self.assertRegex(proc.stdout, r"^cadbatch \d+\.\d+\.\d+\n$")
        proc = cadbatch([CADBATCH, "--help"], self.dir, expect=0)
        for text in ("--version", "Exit status: 0 every drawing done; 1 ", "; 2 some drawing not",
                     "130 stopped by Ctrl-C", "Examples:", "cadbatch --merge-reports"):
            self.assertIn(text, proc.stdout)

    def test_refused_before_anything_runs(self):
        os.makedirs(self.path("a"))
        os.makedirs(self.path("b"))
        os.makedirs(self.path("out", "old"))
        for folder in ("a", "b", "out/old"):
            shutil.copy(self.path(sorted(self.drawings)[0]), self.path(folder, "same.json"))
        script = ["--script", "script.scr"]
        table = [
            ("two inputs, one result", script + ["a/same.json", "b/same.json"], "would both write"),
            ("an input under --out", script + ["out/old"], "under --out"),
            ("a named input under --out", script + ["out/old/same.json"], "under --out"),
            ("a result over the run's log", script + ["x/cadbatch.jsonl"], "keeps for itself"),
            ("no such input", script + ["nowhere"], "no such drawing or folder: nowhere"),
            ("census with a script", ["--census"] + script + ["set"], "--census runs no script"),
            ("census with a module", ["--census", "--load", "proxsweep", "set"], "loads no module"),
            ("census in place", ["--census", "--in-place", "set"], "saves nothing"),
            ("a shard with more", script + ["--shard", "1/3x", "set"], "--shard needs I/N"),
            ("no script", ["set"], "--script FILE is needed"),
            ("backup without in place", script + ["--backup", ".orig", "set"], "--backup goes with"),
            ("a shard out of range", script + ["--shard", "3/3", "set"], "--shard needs I/N"),
            ("a shard of nothing", script + ["--shard", "1/0", "set"], "--shard needs I/N"),
            ("a report of another kind", script + ["--report", "r.txt", "set"], "FILE.csv or FILE.jsonl"),
            ("no inputs", script, "no drawing or folder"),
            ("no processes", script + ["--jobs", "0", "set"], "--jobs needs a number"),
            ("no time", script + ["--timeout", "0", "set"], "--timeout needs seconds"),
            ("an unknown option", script + ["--bogus", "set"], "--bogus"),
        ]
        os.makedirs(self.path("x"))
        with open(self.path("x", "cadbatch.jsonl"), "w") as f:
            f.write("{}")
        for name, args, message in table:
            with self.subTest(name):
                proc = cadbatch([CADBATCH, "--out", "out"] + args, self.dir)
                self.assertEqual(proc.returncode, 1, proc.stderr)
                self.assertIn(message, proc.stderr)
                self.assertFalse([f for f in os.listdir(self.path("out")) if f != "old"])
                self.assertFalse(os.path.exists(self.path("same.json.transcript")))


class Refusals(SetFixture):
    """Drawings cadhost refuses after reading them are never saved, and their proxies
    are still counted where they are."""
    LEAVE_OUT = ("hang", "refused")

    def test_a_refused_drawing_is_never_saved_and_keeps_its_proxies(self):
        missing_module = ["--load", "no/such/module.so"]
        table = [
            # name, extra arguments, in place, the message the rows share
            ("an unknown --set", ["--set", "FOO=1"], False,
             "--set FOO=1: the drawing has no system variable FOO"),
            ("an unknown --set in place", ["--set", "FOO=1", "--in-place", "--backup", ".orig"],
             True, "--set FOO=1: the drawing has no system variable FOO"),
            # cadhost saves the drawing after a module that did not load, yet exits 1.
            ("a module that does not load", missing_module, False, "cannot load module"),
        ]
        originals = {p: open(self.path(p), "rb").read() for p in self.drawings}
        n = len(self.drawings)
        for name, extra, in_place, message in table:
            with self.subTest(name):
                out = "out-%d" % table.index((name, extra, in_place, message))
                args = [CADBATCH] + extra + ["--script", "script.scr", "--out", out,
                                             "--report", "r.jsonl", "set"]
                proc = cadbatch(args, self.dir)
                saved = [f for _, _, files in os.walk(self.path(out)) for f in files
                         if f.endswith(".json")]
                self.assertEqual(saved, [])
                for path, original in originals.items():
                    with open(self.path(path), "rb") as f:
                        self.assertEqual(f.read(), original)
                    self.assertFalse(os.path.exists(self.path(path + ".orig")))
                if extra is missing_module and proc.returncode == 1:
                    continue  # the whole set refused before it ran
                self.assertEqual(proc.returncode, 2, proc.stderr)
                rows = read_jsonl(self.path("r.jsonl"))
                self.assertEqual(len(rows), n)
                for row in rows:
                    want = self.drawings[row["path"]]
                    self.assertEqual(row["outcome"], "refused")
                    self.assertEqual(row["result"], "")
                    self.assertEqual(row["before"], row["after"])
                    self.assertIn(message, row["message"])
                    if extra is not missing_module:
                        before = want["before"]
                        if want["kind"] == "owned":  # no module: its class is a proxy
                            before = dict(before, UTILS={"entities": 0, "objects": 1})
                        self.assertEqual(row["before"], before)
                        self.assertEqual(row["message"], message)
                self.assertRegex(proc.stdout, r"(?m)^refused +%d$" % n)
                totals = re.search(r"(?m)^TOTAL +(\d+) +(\d+) +(\d+) +(\d+)$", proc.stdout).groups()
                self.assertEqual(totals[:2], totals[2:])
                self.assertNotEqual(totals[:2], ("0", "0"))
                self.assertIn("After: %d drawings not saved count" % n, proc.stdout)
                self.assertRegex(proc.stdout, r"\n  refused +%d drawings: %s" % (n, re.escape(message)))


class Resume(SetFixture):
    def test_resume_runs_again_only_what_is_not_done(self):
        args = run_args(self.manifest, "out", "--report", "r.csv", "set")
        cadbatch(args, self.dir, expect=2)
        first = {r["path"]: r for r in read_csv(self.path("r.csv"))}
        transcripts = {p: os.stat(self.path("out", relative_result(p) + ".transcript")).st_mtime_ns
                       for p in first}
        time.sleep(0.05)

        proc = cadbatch(args + ["--resume"], self.dir, expect=2)
        second = {r["path"]: r for r in read_csv(self.path("r.csv"))}
        self.assertEqual(sorted(second), sorted(self.drawings))  # the reports merge
        done = {p for p, r in first.items() if r["outcome"] == "done"}
        self.assertIn("%d of %d drawings were done" % (len(done), len(first)), proc.stderr)
        for path in first:
            again = os.stat(self.path("out", relative_result(path) + ".transcript")).st_mtime_ns
            with self.subTest(path=path):
                if path in done:
                    self.assertEqual(second[path], first[path])
                    self.assertEqual(again, transcripts[path])
                else:
                    self.assertNotEqual(again, transcripts[path])
                    self.assertGreater(second[path]["finished"], first[path]["finished"])
                    self.assertEqual(second[path]["outcome"], first[path]["outcome"])

        # An input changed after its result was made runs again.
        changed = sorted(done)[0]
        future = time.time() + 5
        os.utime(self.path(changed), (future, future))
        cadbatch(args + ["--resume"], self.dir, expect=2)
        third = {r["path"]: r for r in read_csv(self.path("r.csv"))}
        self.assertGreater(third[changed]["finished"], second[changed]["finished"])
        for path in done - {changed}:
            self.assertEqual(third[path], first[path])

    def test_a_log_cut_short_by_a_killed_run_still_resumes(self):
        args = run_args(self.manifest, "out", "--report", "r.jsonl", "set")
        cadbatch(args, self.dir, expect=2)
        first = {r["path"]: r for r in read_jsonl(self.path("r.jsonl"))}
        log = self.path("out", "cadbatch.jsonl")
        with open(log) as f:
            lines = f.read().splitlines(True)
        last = json.loads(lines[-1])
        with open(log, "w") as f:  # the last row half written
            f.writelines(lines[:-1])
            f.write(lines[-1][:len(lines[-1]) // 2])
        cadbatch(args + ["--resume"], self.dir, expect=2)
        again = {r["path"]: r for r in read_jsonl(self.path("r.jsonl"))}
        self.assertEqual(sorted(again), sorted(first))
        self.assertGreater(again[last["path"]]["finished"], last["finished"])
        for path, row in first.items():
            if path != last["path"] and row["outcome"] == "done":
                self.assertEqual(again[path], row)
        # The log was written whole again: every line reads.
        read_jsonl(log)

    def test_set_and_fault_go_to_every_cadhost(self):
        args = run_args(self.manifest, "out", "--set", "CMDDIA=0", "--report", "r.jsonl", "set")
        cadbatch(args, self.dir, expect=2)
        for row in read_jsonl(self.path("r.jsonl")):
            with open(self.path("out", relative_result(row["path"]) + ".transcript")) as f:
                transcript = f.read()
            kind = self.drawings[row["path"]]["kind"]
            with self.subTest(path=row["path"]):
                self.assertNotIn("[alert]", transcript)  # CMDDIA 0: no alert, no table
                # The faults target handles that only the abort drawings hold.
                self.assertEqual(row["outcome"] == "aborted", kind == "abort")

    def test_without_resume_everything_runs_again(self):
        args = run_args(self.manifest, "out", "--report", "r.jsonl", "set")
        cadbatch(args, self.dir, expect=2)
        first = {r["path"]: r["finished"] for r in read_jsonl(self.path("r.jsonl"))}
        # A drawing damaged since: nothing of its first run passes for the second's.
        damaged = sorted(p for p, d in self.drawings.items() if d["outcome"] == "done")[0]
        with open(self.path(damaged), "w") as f:
            f.write("{")
        cadbatch(args, self.dir, expect=2)
        for row in read_jsonl(self.path("r.jsonl")):
            self.assertGreater(row["finished"], first[row["path"]])
            if row["path"] == damaged:
                self.assertEqual((row["outcome"], row["before"], row["after"], row["result"]),
                                 ("refused", None, None, ""))
                self.assertFalse(os.path.exists(self.path("out", relative_result(damaged))))


class Shards(SetFixture):
    COUNT = 30

    def test_shards_cover_the_set_once_and_their_reports_merge(self):
        ordered = sorted(self.drawings)
        for i in range(3):
            cadbatch(run_args(self.manifest, "out", "--shard", "%d/3" % i, "--jobs", "2",
                              "--report", "shard%d.csv" % i, "set"), self.dir)
            rows = read_csv(self.path("shard%d.csv" % i))
            self.assertEqual([r["path"] for r in rows], ordered[i::3])
            self.assertEqual({r["shard"] for r in rows}, {"%d/3" % i})
            self.assertTrue(os.path.exists(self.path("out", "cadbatch.shard-%d-of-3.jsonl" % i)))
        # The set has drawings not done: the merge's status says so, as a run's does.
        proc = cadbatch([CADBATCH, "--merge-reports", "all.jsonl", "shard0.csv", "shard1.csv",
                         "shard2.csv"], self.dir, expect=2)
        self.assertNotIn("warning", proc.stderr)
        merged = read_jsonl(self.path("all.jsonl"))
        self.assertEqual([r["path"] for r in merged], ordered)
        for row in merged:
            want = self.drawings[row["path"]]
            self.assertEqual((row["outcome"], row["before"], row["after"]),
                             (want["outcome"], want["before"], expected_after(want)))
        self.assertRegex(proc.stdout, r"(?m)^total +30$")
        self.assertIn("\nNot done:\n", proc.stdout)
        # Merged again as CSV, then back: the same rows; a drawing in two reports
        # keeps the row that ended last.
        cadbatch([CADBATCH, "--merge-reports", "all.csv", "all.jsonl"], self.dir, expect=2)
        self.assertEqual(read_csv(self.path("all.csv")), merged)
        later = dict(merged[0], outcome="crashed", exit=-11, signal="SIGSEGV", message="SIGSEGV",
                     finished=merged[0]["finished"] + 1)
        with open(self.path("later.jsonl"), "w") as f:
            f.write(json.dumps(later) + "\n")
        cadbatch([CADBATCH, "--merge-reports", "again.jsonl", "later.jsonl", "all.csv"], self.dir,
                 expect=2)
        self.assertEqual(read_jsonl(self.path("again.jsonl"))[0], later)
        # Only the done rows: 0.
        with open(self.path("done.jsonl"), "w") as f:
            f.writelines(json.dumps(r) + "\n" for r in merged if r["outcome"] == "done")
        proc = cadbatch([CADBATCH, "--merge-reports", "m.csv", "done.jsonl"], self.dir, expect=0)
        self.assertNotIn("Not done", proc.stdout)

        # A shard of the set missing: named, and the merge is not whole.
        proc = cadbatch([CADBATCH, "--merge-reports", "part.csv", "shard0.csv", "shard2.csv"],
                        self.dir, expect=2)
        self.assertIn("cadbatch: warning: no row of shard 1/3 is in the reports merged",
                      proc.stderr)
        self.assertNotIn("0/3", proc.stderr)
        # Done rows only, with a shard missing: not whole either.
        with open(self.path("done02.jsonl"), "w") as f:
            f.writelines(json.dumps(r) + "\n" for r in merged
                         if r["outcome"] == "done" and r["shard"] != "1/3")
        proc = cadbatch([CADBATCH, "--merge-reports", "part2.csv", "done02.jsonl"], self.dir,
                        expect=2)
        self.assertIn("no row of shard 1/3", proc.stderr)
        self.assertNotIn("Not done", proc.stdout)

        # Two shards have a log each as well.
        proc = cadbatch([CADBATCH, "--census", "--out", "out", "--shard", "1/2", "set"], self.dir)
        self.assertIn(proc.returncode, (0, 2), proc.stderr)
        self.assertTrue(os.path.exists(self.path("out", "cadbatch.shard-1-of-2.jsonl")))
        self.assertFalse(os.path.exists(self.path("out", "cadbatch.jsonl")))

    def test_reports_of_eight_columns_still_merge(self):
        old = ("path,outcome,exit,seconds,before,after,result,finished\n"
               "set/a.json,done,0,0.5,\"{\"\"ACME\"\":{\"\"entities\"\":2,\"\"objects\"\":1}}\","
               "{},out/a.json,10\n")
        with open(self.path("old.csv"), "w") as f:
            f.write(old)
        with open(self.path("old.jsonl"), "w") as f:
            f.write(json.dumps({"path": "set/b.json", "outcome": "crashed", "exit": -6,
                                "seconds": 0.5, "before": {"ACME": {"entities": 1, "objects": 0}},
                                "after": None, "result": "", "finished": 11}) + "\n")
        proc = cadbatch([CADBATCH, "--merge-reports", "m.csv", "old.csv", "old.jsonl"], self.dir,
                        expect=2)
        rows = read_csv(self.path("m.csv"))
        self.assertEqual([(r["path"], r["message"], r["signal"], r["shard"]) for r in rows],
                         [("set/a.json", "", "", ""), ("set/b.json", "", "", "")])
        # The old row of the crash has no after: its proxies are still where they were.
        self.assertRegex(proc.stdout, r"(?m)^TOTAL +3 +1 +1 +0$")
        self.assertIn("After: 1 drawing not saved counts the proxies it still holds.", proc.stdout)

    def test_a_damaged_report_is_named_and_not_merged(self):
        with open(self.path("bad.csv"), "w") as f:
            f.write("path,outcome,exit,seconds,before,after,result,finished\nx,exploded,0,1,,,,0\n")
        proc = cadbatch([CADBATCH, "--merge-reports", "m.csv", "bad.csv"], self.dir, expect=1)
        self.assertIn("bad.csv: record 2", proc.stderr)
        self.assertFalse(os.path.exists(self.path("m.csv")))


class InPlace(SetFixture):
    def test_only_done_drawings_are_saved_over_their_input_with_a_backup(self):
        originals = {p: open(self.path(p), "rb").read() for p in self.drawings}
        args = run_args(self.manifest, "out", "--in-place", "--backup", ".orig", "--report",
                        "r.jsonl", "set")
        proc = cadbatch(args, self.dir, expect=2)
        rows = {r["path"]: r for r in read_jsonl(self.path("r.jsonl"))}
        self.assertEqual(collections.Counter(r["outcome"] for r in rows.values()),
                         self.outcome_counts())
        # The summary counts after what the inputs hold.
        after = [0, 0]
        for d in self.drawings.values():
            for i, what in enumerate(("entities", "objects")):
                after[i] += sum(c[what] for c in (expected_after(d, True) or {}).values())
        self.assertRegex(proc.stdout, r"(?m)^TOTAL +\d+ +\d+ +%d +%d$" % tuple(after))
        for path, row in rows.items():
            with self.subTest(path=path, outcome=row["outcome"]):
                now = open(self.path(path), "rb").read()
                under_out = self.path("out", relative_result(path))
                if row["outcome"] == "done":
                    self.assertEqual(row["result"], path)
                    with open(under_out, "rb") as f:
                        self.assertEqual(now, f.read())
                    with open(self.path(path + ".orig"), "rb") as f:
                        self.assertEqual(f.read(), originals[path])
                else:
                    self.assertEqual(now, originals[path])
                    self.assertFalse(os.path.exists(self.path(path + ".orig")))
                    # Rule broken: saved under --out only; else nothing saved at all.
                    broken = row["outcome"] == "rule broken"
                    self.assertEqual(row["result"],
                                     os.path.join("out", relative_result(path)) if broken else "")
                    self.assertEqual(os.path.exists(under_out), broken)
                # What the input holds now.
                self.assertEqual(row["after"], expected_after(self.drawings[path], in_place=True))
        # No temporary file of a save is left beside the inputs.
        leftovers = [f for f in tree_digest(self.path("set"))
                     if not f.endswith((".json", ".orig", "notes.txt", ".bak"))]
        self.assertEqual(leftovers, [])

        # Resumed in place: the done drawings (now cleaned inputs) are not run again,
        # so their backups still hold the originals.
        proc = cadbatch(args + ["--resume"], self.dir, expect=2)
        done = [p for p, r in rows.items() if r["outcome"] == "done"]
        self.assertIn("%d of %d drawings were done" % (len(done), len(rows)), proc.stderr)
        for path in done:
            with open(self.path(path + ".orig"), "rb") as f:
                self.assertEqual(f.read(), originals[path])

    def test_a_backup_that_fails_leaves_the_input_and_saves_nothing(self):
        done = sorted(p for p, d in self.drawings.items() if d["kind"] == "clean")[0]
        original = open(self.path(done), "rb").read()
        # The backup fails (a fault of cadbatch's test hook): neither link nor copy is made.
        args = run_args(self.manifest, "out", "--in-place", "--backup", ".orig", "--report",
                        "r.jsonl", done)
        proc = subprocess.run(args, cwd=self.dir, capture_output=True, text=True, timeout=600,
                              env=dict(os.environ, CADBATCH_TEST_FAULT="keepBackup=5"))
        self.assertEqual(proc.returncode, 2, proc.stderr)
        row, = read_jsonl(self.path("r.jsonl"))
        self.assertEqual((row["outcome"], row["exit"], row["result"], row["signal"]),
                         ("refused", 1, "", ""))
        self.assertTrue(row["message"].startswith("cannot keep a backup of %s: " % done),
                        row["message"])
        self.assertEqual(row["after"], row["before"])
        self.assertEqual(row["before"], self.drawings[done]["before"])
        with open(self.path(done), "rb") as f:
            self.assertEqual(f.read(), original)
        self.assertFalse(os.path.exists(self.path(done + ".orig")))
        self.assertFalse(os.path.exists(self.path("out", os.path.basename(done))))
        self.assertIn("refused      %s: cannot keep a backup" % done, proc.stdout)

    def test_a_run_not_in_place_does_not_count_as_done_in_place(self):
        cadbatch(run_args(self.manifest, "out", "set"), self.dir, expect=2)
        proc = cadbatch(run_args(self.manifest, "out", "--in-place", "--resume", "set"), self.dir,
                        expect=1)
        self.assertIn("differs from the one that wrote out/cadbatch.jsonl in --in-place",
                      proc.stderr)


class Census(SetFixture):
    def test_census_counts_without_script_or_module_and_saves_nothing(self):
        proc = cadbatch([CADBATCH, "--census", "--out", "out", "--report", "r.jsonl", "set"],
                        self.dir, expect=2)
        rows = read_jsonl(self.path("r.jsonl"))
        # Nothing is saved: the summary has no after columns.
        self.assertRegex(proc.stdout, r"(?m)^application +entities +objects$")
        self.assertNotIn("after", proc.stdout.split("Not done:")[0])
        for row in rows:
            want = self.drawings[row["path"]]
            with self.subTest(path=row["path"]):
                refused = want["outcome"] == "refused"
                self.assertEqual(row["outcome"], "refused" if refused else "done")
                expected = want["before"]
                if want["kind"] == "owned":  # no module: its class is a proxy
                    expected = dict(expected, UTILS={"entities": 0, "objects": 1})
                self.assertEqual(row["before"], expected)
                self.assertIsNone(row["after"])
                self.assertFalse(os.path.exists(self.path("out", relative_result(row["path"]))))
                self.assertEqual(row["result"], "" if refused else
                                 os.path.join("out", relative_result(row["path"]) + ".census"))

    def test_cadhost_counts_as_read_and_as_saved_in_one_process(self):
        by_kind = {}
        for path, d in sorted(self.drawings.items()):
            by_kind.setdefault(d["kind"], path)
        cleaner = ["--load", os.path.join(MODULES, "proxsweep.so")]
        utils = {"UTILS": {"entities": 0, "objects": 1}}
        table = [
            # kind, modules, faults, script, save, exit, what "read" adds, "saved"
            ("owned", cleaner, [], "CLEAN\n", True, 0, {}, {}),
            ("owned", [], [], "", True, 0, utils, "as read"),
            ("leftover", cleaner, [], "CLEAN\n", True, 0, {},
             {"ACME": {"entities": 0, "objects": 1}}),
            # Written as soon as the drawing is read: an abort still leaves it.
            ("abort", cleaner, self.manifest["faults"], "CLEAN\n", True, 3, {}, None),
            ("clean", [], [], "", False, 0, {}, None),
        ]
        for kind, loads, faults, script, save, status, added, saved in table:
            with self.subTest(kind=kind, loads=loads, save=save):
                path = by_kind[kind]
                with open(self.path("one.scr"), "w") as f:
                    f.write(script)
                census = self.path("one.census")
                if os.path.exists(census):
                    os.remove(census)
                args = [CADHOST] + loads + ["--drawing", path, "--script", "one.scr",
                                            "--proxy-census", census]
                for fault in faults:
                    args += ["--fault", fault]
                if save:
                    args += ["--save", "one.json"]
                proc = subprocess.run(args, cwd=self.dir, capture_output=True, text=True)
                self.assertEqual(proc.returncode, status, proc.stderr)
                with open(census) as f:
                    doc = json.load(f)
                read = dict(self.drawings[path]["before"], **added)
                self.assertEqual(doc["read"], read)
                self.assertEqual(doc["saved"], read if saved == "as read" else saved)


class Terminal(SetFixture):
    COUNT = 40

    def spawn(self, args):
        import pexpect
        child = pexpect.spawn(args[0], args[1:], cwd=self.dir, encoding="utf-8", timeout=120,
                              dimensions=(24, 120))
        child.logfile_read = io.StringIO()
        self.addCleanup(child.close, True)
        return child

    def started_and_logged(self):
        """Drawings that have a transcript (each started), and the rows of the run's log."""
        out = self.path("out")
        started = {os.path.join("set", os.path.relpath(os.path.join(folder, f), out))
                   [:-len(".transcript")]
                   for folder, _, files in os.walk(out) for f in files if f.endswith(".transcript")}
        logged = {r["path"] for r in read_jsonl(os.path.join(out, "cadbatch.jsonl"))
                  if "fingerprint" not in r}
        return started, logged

    def test_one_live_line_on_a_terminal(self):
        import pexpect
        child = self.spawn(run_args(self.manifest, "out", "--jobs", "2", "--report", "r.csv",
                                    "set"))
        child.expect(r"\r\x1b\[K\d+/40 drawings, \d+ failed, \d+\.\d/s, ")
        child.expect(r"\r\x1b\[K40/40 drawings, \d+ failed, \d+\.\d/s, \d+:\d\d in all\r?\n")
        self.assertRegex(child.logfile_read.getvalue(), r"\d+/40 drawings, \d+ failed, [^\r]*left")
        child.expect(r"outcome +drawings")
        child.expect(pexpect.EOF)
        child.close()
        self.assertEqual(child.exitstatus, 2)
        # Progress goes to the terminal as one line redrawn, never a line per step.
        self.assertNotRegex(child.logfile_read.getvalue(), r"cadbatch: \d+/40")

    def test_ctrl_c_stops_starting_and_still_writes_a_complete_report(self):
        import pexpect
        # Two drawings that never end come first in the sorted set and hold two of
        # the three slots; the third works through the rest, one at a time.
        for name in ("a1", "a2"):
            with open(self.path("set", name + ".json"), "w") as f:
                f.write('{"sysvars": {"TMTROUBLE": 2}}')
        total = len(self.drawings) + 2
        args = run_args(self.manifest, "out", "--jobs", "3", "--report", "r.jsonl",
                        "--report", "r.csv", "set")
        args.remove("--timeout")
        args.remove(TIMEOUT)
        child = self.spawn(args)
        while True:
            child.expect(r"(\d+)/%d drawings" % total)
            if int(child.match.group(1)) >= 5:
                break
        child.sendintr()
        child.expect(r"stopping: no new drawing starts; (\d) running may finish")
        running = int(child.match.group(1))
        # The line drawn again below the message counts what ended before it.
        child.expect(r"\r\x1b\[K(\d+)/%d drawings" % total)
        ended = int(child.match.group(1))
        # The drawings running but the two that hang are let finish; nothing new starts.
        deadline = time.time() + 60
        while len(self.started_and_logged()[1]) < ended + running - 2:
            self.assertLess(time.time(), deadline)
            time.sleep(0.05)
        time.sleep(0.3)
        self.assertEqual(len(self.started_and_logged()[1]), ended + running - 2)
        child.sendintr()
        child.expect("ending the running drawings")
        child.expect(r"not run +(\d+)")
        not_run = int(child.match.group(1))
        child.expect(pexpect.EOF)
        child.close()
        self.assertEqual(child.exitstatus, 130)

        rows = read_jsonl(self.path("r.jsonl"))
        self.assertEqual(read_csv(self.path("r.csv")), rows)
        self.assertEqual(len(rows) + not_run, total)
        self.assertGreaterEqual(len(rows), 5)
        self.assertLess(len(rows), len(self.drawings))
        for row in rows:
            want = self.drawings[row["path"]]
            self.assertEqual((row["outcome"], row["before"], row["after"]),
                             (want["outcome"], want["before"], expected_after(want)))
        # From the first Ctrl-C on, the live line says it stops, not the time left.
        log = child.logfile_read.getvalue()
        after_stop = log.split("stopping: no new drawing starts")[1]
        self.assertNotIn(" left", after_stop)
        self.assertRegex(after_stop, r"\r\x1b\[K\d+/%d drawings, \d+ failed, \d+\.\d/s, stopping"
                         % total)
        self.assertRegex(after_stop, r"/%d drawings, \d+ failed, \d+\.\d/s, stopped, \d+:\d\d in all"
                         % total)
        # Every drawing that started, but the two ended by the second Ctrl-C,
        # finished and is in the report.
        started, _ = self.started_and_logged()
        self.assertEqual(started - {r["path"] for r in rows}, {"set/a1.json", "set/a2.json"})

        # Resumed without the two that hang: the rest runs and the report is whole.
        for name in ("a1", "a2"):
            os.remove(self.path("set", name + ".json"))
        cadbatch(args + ["--resume"], self.dir, expect=2)
        resumed = read_jsonl(self.path("r.jsonl"))
        self.assertEqual([r["path"] for r in resumed], sorted(self.drawings))
        by_path = {r["path"]: r for r in resumed}
        for row in rows:  # what was done is kept, the rest ran again
            if row["outcome"] == "done":
                self.assertEqual(by_path[row["path"]], row)
            else:
                self.assertGreater(by_path[row["path"]]["finished"], row["finished"])


if __name__ == "__main__":
    unittest.main()
