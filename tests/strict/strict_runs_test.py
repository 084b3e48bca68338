#!/usr/bin/env python3
"""Runs of cadhost that a transcript case cannot compare: the two output streams
merged (2>&1), and --stop-at-violation with its backtrace. Each case runs the
real cadhost with the test modules on a transcript case's drawing and script."""
import argparse
import os
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def run(case, extra=(), merged=False, module="tm_breaks", script=None):
    """script: the script's text, in place of the case's script.txt."""
    folder = os.path.join(ARGS.cases, case)
    env = dict(os.environ, CADHOST_MODULE_PATH=ARGS.modules)
    with tempfile.TemporaryDirectory() as tmp:
        saved = os.path.join(tmp, "saved.json")
        script_file = "script.txt"
        if script is not None:
            script_file = os.path.join(tmp, "script.txt")
            with open(script_file, "w") as f:
                f.write(script)
        command = [ARGS.cadhost, "--load", module, "--drawing", "drawing.json",
                   "--script", script_file, "--save", saved] + list(extra)
        result = subprocess.run(command, cwd=folder, env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT if merged else subprocess.PIPE,
                                timeout=60)
        result.saved = os.path.exists(saved)
        result.command = " ".join(command)
        return result


class MergedStreams(unittest.TestCase):
    """With 2>&1 every violation starts a line of its own, also after a prompt
    that waits mid-line, and the transcript around it is whole."""

    CASES = [("cadhost_violation", "tm_rules", 2), ("cadhost_strict_rules", "tm_breaks", 12)]

    def test_each_violation_starts_a_line(self):
        for case, module, count in self.CASES:
            with self.subTest(case=case):
                result = run(case, merged=True, module=module)
                text = result.stdout.decode()
                self.assertEqual(result.returncode, 2, result.command)
                lines = text.split("\n")
                violations = [l for l in lines if "contract violation" in l]
                self.assertEqual(len(violations), count, text)
                for line in violations:
                    self.assertTrue(line.startswith("contract violation: "), repr(line))
                # Nothing of the transcript is lost or reordered around them.
                alone = run(case, module=module)
                self.assertEqual("\n".join(l for l in lines if "contract violation" not in l and l),
                                 "\n".join(l for l in alone.stdout.decode().split("\n") if l))


class StopAtViolation(unittest.TestCase):
    """--stop-at-violation ends the run at the first violation: its message, a
    backtrace that reaches the module's command, exit status 2, nothing saved."""

    def test_first_violation_ends_the_run_with_a_backtrace(self):
        result = run("cadhost_strict_rules", extra=["--stop-at-violation"])
        err = result.stderr.decode()
        out = result.stdout.decode()
        self.assertEqual(result.returncode, 2, result.command + "\n" + err)
        self.assertFalse(result.saved, "a stopped run saves nothing")
        self.assertEqual(err.count("contract violation:"), 1, err)
        self.assertTrue(err.startswith('contract violation: free: host text "WALL"'), err)
        self.assertIn("stopped at the first contract violation", err)
        self.assertIn("backtrace", err)
        # The module's own frame: its file and line when addr2line can tell.
        frames = [l for l in err.split("\n") if "tm_breaks.so" in l]
        self.assertTrue(frames, err)
        if any("breaks.cc:" in l for l in frames):
            self.assertTrue(any("freeLentCommand" in l for l in frames), err)
        # The run went no further than the command that broke the rule.
        self.assertTrue(out.rstrip().endswith("Command: BRKFREELENT"), out)
        self.assertNotIn("BRKCOPIES", out)

    # A violation found at the command's end: the backtrace is the host's check, so the
    # report also shows where the module opened, made or got the thing it left.
    SITES = [
        # (case, module, script, violation, label, the module's function)
        ("cadhost_violation", "tm_rules", "TMLEAVEOPEN\nA1\n\n",
         "TMLEAVEOPEN: AcDbLine A1: still open", "opened at", "leaveOpenCommand"),
        ("cadhost_strict_rules", "tm_breaks", "BRKCOPIES\n",
         "BRKCOPIES: copy of host text", "handed out at", "copiesCommand"),
    ]

    def test_a_thing_left_shows_where_it_was_opened_or_handed_out(self):
        for case, module, script, violation, label, function in self.SITES:
            with self.subTest(label=label):
                result = run(case, extra=["--stop-at-violation"], module=module, script=script)
                err = result.stderr.decode()
                self.assertEqual(result.returncode, 2, result.command + "\n" + err)
                self.assertIn("contract violation: " + violation, err)
                self.assertIn("\nbacktrace (most recent call first):\n", err)
                site = err.split("\n%s (most recent call first):\n" % label)
                self.assertEqual(len(site), 2, err)
                frames = [l for l in site[1].split("\n") if module + ".so" in l]
                self.assertTrue(frames, err)
                if any(".cc:" in l for l in frames):
                    self.assertIn(function, frames[0], err)

    def test_without_stop_no_site_is_shown(self):
        result = run("cadhost_violation", module="tm_rules", script="TMLEAVEOPEN\nA1\n\n")
        err = result.stderr.decode()
        self.assertEqual(result.returncode, 2, err)
        self.assertEqual(err, "contract violation: TMLEAVEOPEN: AcDbLine A1: still open when "
                              "the command returned\n")

    def test_a_run_without_violation_is_not_stopped(self):
        result = run("cadhost_strict_unload", extra=["--stop-at-violation"])
        # The first violation comes only at the UNLOAD: everything before it ran.
        out = result.stdout.decode()
        self.assertEqual(result.returncode, 2)
        self.assertIn("BRKSTAY ran", out)
        self.assertNotIn("Unknown command", out)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--cadhost", required=True)
    parser.add_argument("--modules", required=True)
    parser.add_argument("--cases", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
