#!/usr/bin/env python3
"""cadhost at a terminal: each session is typed through a pseudo-terminal, and
what the screen shows and what the transcript holds are checked.

A session's transcript (standard output sent to a file, the session shown on the
terminal) must be the transcript of the same lines run as a script; with standard
output on the terminal the screen shows that transcript once, typed text
included, without repeating it.
"""
import argparse
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import pexpect

OPTIONS = None
# Seconds for one screen text to show; generous for the sanitizer build.
TIMEOUT = float(os.environ.get("TERMINAL_TEST_TIMEOUT", "60"))

CTRL_C = "\x03"
CTRL_D = "\x04"
CTRL_P = "\x10"  # the line before, from the history
CTRL_U = "\x15"  # kill the line
TAB = "\t"
RET = "\r"


def example(name):
    return "@EXAMPLES@/" + name


def expand(args):
    folder = os.path.join(OPTIONS.source, "examples")
    return [a.replace("@EXAMPLES@", folder) for a in args]


CLEANER = ["--load", "proxsweep", "--drawing", example("proxsweep_demo.json")]

# The question of leaving with changes that nothing saved: on the screen only.
QUESTION = "Save changes? [Yes/No] <Yes>: "
NO = (QUESTION, "No" + RET)

# Each session: cadhost's arguments, the steps (screen text to wait for, then the
# keys to type; None waits only), the script of the same entries, whether the
# session is left through the save question (answered No), and the files that its
# SAVE writes. The last step's keys end the session.
SESSIONS = [
    ("text_and_keyword_prompts", ["--load", "tm_rules"], [
        ("Command: ", "TMSTRING" + RET),
        ("Word: ", "first second" + RET),
        ("Line: ", "  with  blanks  ; a comment" + RET),
        ("Command: ", "TMKWORD" + RET),
        ("Choose [Assembly/Assign/Select/Exit]: ", "x" + RET),
        ("Invalid option keyword.", None),
        ("Choose [Assembly/Assign/Select/Exit]: ", "As" + TAB),   # Ass: two keywords agree
        ("Ass", TAB),                                              # lists them
        ("Assembly  Assign", "e" + TAB + RET),
        ("Sure? [Yes/No]: ", RET),                                 # Return alone asks again
        ("Sure? [Yes/No]: ", "n" + TAB + RET),
        ("Command: ", CTRL_D),
    ], "TMSTRING\nfirst second\n  with  blanks  ; a comment\nTMKWORD\nx\nAssembly\n\nNo\n", False, []),

    ("command_names_complete", ["--load", "proxsweep", "--load", "tm_rules",
                                "--drawing", example("proxsweep_demo.json")], [
        ("Command: ", "cle" + TAB),          # CLEAN, CLEANNAME, CLEANPROXIES, ... agree on CLEAN
        ("CLEAN", TAB),                      # lists them
        ("CLEAN  CLEANNAME  CLEANPROXIES  CLEANPROXIESNAME", "N" + TAB + RET),
        ("them all ) ", "FurniCAD" + RET),
        ("Command: ", "_clean" + TAB),       # global names only
        ("_CLEAN  _CLEANNAME", CTRL_U + "_cleanp" + TAB + RET),  # CLEANPROXIES is local: none
        ("Command: ", "tmgl" + TAB + RET),   # global names complete without "_" too
        ("Command: ", "pick" + TAB + " 2A" + RET),  # the built-ins
        ("Command: ", CTRL_D),
        NO,
    ], "CLEANNAME\nFurniCAD\n_cleanp\nTMGLOBAL\nPICKFIRST 2A\n", True, []),

    ("selection_keyword_and_history", ["--load", "tm_rules",
                                       "--drawing", example("tracelift_demo.json")], [
        ("Command: ", "TMSELECT" + RET),
        ("Select objects: ", "al" + TAB + RET),
        ("Select objects: ", RET),
        ("Command: ", CTRL_P + CTRL_P + RET),  # two lines back: TMSELECT again
        ("Select objects: ", CTRL_C),
        ("Command: ", CTRL_D),
    ], "TMSELECT\nALL\n\nTMSELECT\n^C\n", False, []),

    ("cancel_and_end_of_input", ["--load", "tm_rules"], [
        ("Command: ", "TMSTRING" + RET),
        ("Word: ", "half typed" + CTRL_C),   # Ctrl-C cancels the prompt
        ("Line: ", "x" + RET),
        ("Command: ", "TMSTR" + CTRL_C),     # and the Command prompt
        ("Command: ", "TMKWORD" + RET),
        ("Choose [Assembly/Assign/Select/Exit]: ", CTRL_D),  # Ctrl-D cancels a prompt
        ("Sure? [Yes/No]: ", CTRL_C),
        ("Command: ", "; only a comment" + RET),             # no entry: asked again
        ("Command: ", "UNKNOWNCMD" + RET),
        ("Command: ", CTRL_D),
    ], "TMSTRING\n^C\nx\n^C\nTMKWORD\n^C\n^C\n; only a comment\nUNKNOWNCMD\n", False, []),

    ("save_to_a_file", CLEANER, [
        ("Command: ", "CLEAN" + RET),
        ("TOTAL", None),
        ("Command: ", "SAVE cleaned.json" + RET),
        ("Saved cleaned.json.", None),
        ("Command: ", CTRL_D),
    ], "CLEAN\nSAVE cleaned.json\n", False, ["cleaned.json"]),

    ("changes_after_save", CLEANER, [
        ("Command: ", "SAVE first.json" + RET),
        ("Command: ", "CLEAN" + RET),
        ("TOTAL", None),
        ("Command: ", CTRL_D),
        NO,
    ], "SAVE first.json\nCLEAN\n", True, ["first.json"]),

    ("save_without_a_file", CLEANER, [
        ("Command: ", "CLEAN" + RET),
        ("TOTAL", None),
        ("Command: ", "SAVE" + RET),
        ("SAVE needs a file name", None),
        ("Command: ", CTRL_D),
        NO,
    ], "CLEAN\nSAVE\n", True, []),

    ("save_option", CLEANER + ["--save", "end.json"], [
        ("Command: ", "CLEAN" + RET),
        ("TOTAL", None),
        ("Command: ", "SAVE" + RET),         # to the --save file
        ("Saved end.json.", None),
        ("Command: ", CTRL_D),
    ], "CLEAN\nSAVE\n", False, ["end.json"]),

    ("help_and_quit", ["--load", "tm_rules"], [
        ("Command: ", "HELP tmlocal" + RET),
        ("a command of group TM_RULES.", None),
        ("Command: ", "?" + RET),
        ("HELP NAME tells of one command.", None),
        ("Command: ", "QUIT" + RET),         # ends the session as Ctrl-D does
    ], "HELP tmlocal\n?\nQUIT\n", False, []),

    ("exit_with_changes", CLEANER + ["--save", "end.json"], [
        ("Command: ", "CLEAN" + RET),
        ("TOTAL", None),
        ("Command: ", "exit" + RET),         # --save still saves at the end
    ], "CLEAN\nexit\n", False, ["end.json"]),

    ("exit_with_changes_unsaved", CLEANER, [
        ("Command: ", "CLEAN" + RET),
        ("TOTAL", None),
        ("Command: ", "Exit" + RET),
        NO,
    ], "CLEAN\nExit\n", True, []),

    # mods/ holds fake.so and notes.txt (TerminalSessions.setUp).
    ("file_names_complete", [], [
        ("Command: ", "LOAD tm_ru" + TAB + RET),     # a module of the search path
        ("Command: ", "load mo" + TAB),              # a folder of the current one
        ("mods/", TAB + RET),                        # its one module file
        ("Command: ", "SAVE mods/" + TAB),           # every file
        ("fake.so  notes.txt", "n" + TAB + RET),
        ("Command: ", "TMSTRING mo" + TAB + RET),    # no other command's text
        ("Line: ", RET),
        ("Command: ", CTRL_D),
    ], "LOAD tm_rules\nload mods/fake.so\nSAVE mods/notes.txt\nTMSTRING mo\n\n", False,
        ["mods/notes.txt"]),

    # hid/ holds .hidden and Plan.json, case/ pLan.json and plan.json; the current
    # folder tm_rulez.so (setUp).
    ("file_names_as_spelled", [], [
        ("Command: ", "SAVE hid/" + TAB + RET),      # the one file not hidden
        ("Command: ", "SAVE hid/p" + TAB + "lan2.json" + RET),  # case counts: none
        ("Command: ", "SAVE case/p" + TAB),            # names that differ in case only
        ("pLan.json  plan.json", "l" + TAB + RET),
        ("Command: ", "LOAD tm_rul" + TAB + RET),    # not the current folder's module
        ("Command: ", "_load mo" + TAB + TAB + RET),  # _LOAD is LOAD
        ("Command: ", CTRL_D),
    ], "SAVE hid/Plan.json\nSAVE hid/plan2.json\nSAVE case/plan.json\nLOAD tm_rules\n"
       "_load mods/fake.so\n", False, ["hid/Plan.json", "hid/plan2.json", "case/plan.json"]),
]


def sanitizer_env(env):
    """Under LeakSanitizer, the names that libedit keeps are no leak of ours
    (lsan.supp); its frames are found by the slow unwinder."""
    here = os.path.dirname(os.path.abspath(__file__))
    env["LSAN_OPTIONS"] = (env.get("LSAN_OPTIONS", "") + ":suppressions=" +
                           os.path.join(here, "lsan.supp") + ":print_suppressions=0").lstrip(":")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":fast_unwind_on_malloc=0").lstrip(":")
    return env


def spawn(args, cwd, stdout_file=None, stderr_file=None, state=None, history=None):
    """state: the session's XDG_STATE_HOME (default: a folder of its own, so that
    no session reads another's history); history: CADHOST_HISTORY, when given."""
    env = sanitizer_env(dict(os.environ, TERM="dumb", CADHOST_MODULE_PATH=OPTIONS.modules,
                             XDG_STATE_HOME=state or tempfile.mkdtemp(prefix="cadhost_state_")))
    env.pop("CADHOST_HISTORY", None)
    if history is not None:
        env["CADHOST_HISTORY"] = history
    command = [OPTIONS.cadhost] + expand(args)
    if stdout_file or stderr_file:
        # Through a shell, so that standard output (and error) go to files while
        # standard input stays the terminal.
        redirect = ""
        if stdout_file:
            redirect += ' >"$OUT"'
            env["OUT"] = stdout_file
        if stderr_file:
            redirect += ' 2>"$ERR"'
            env["ERR"] = stderr_file
        return pexpect.spawn("/bin/sh", ["-c", 'exec "$@"' + redirect, "sh"] + command,
                             cwd=cwd, env=env, encoding="utf-8", timeout=TIMEOUT)
    return pexpect.spawn(command[0], command[1:], cwd=cwd, env=env, encoding="utf-8",
                         timeout=TIMEOUT)


def type_session(child, steps, cwd=None):
    """Types the steps; gives the exit status and everything the screen got. A
    step's keys may be a function of the session's folder that does something
    there while cadhost waits, and gives the keys."""
    screen = io.StringIO()
    child.logfile_read = screen
    for wait, keys in steps:
        child.expect_exact(wait)
        if callable(keys):
            keys = keys(cwd)
        if keys is not None:
            child.send(keys)
    child.expect(pexpect.EOF)
    child.close()
    return child.exitstatus, screen.getvalue()


def run_script(args, script, cwd):
    path = os.path.join(cwd, "session.scr")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    env = dict(os.environ, CADHOST_MODULE_PATH=OPTIONS.modules)
    done = subprocess.run([OPTIONS.cadhost] + expand(args) + ["--script", path], cwd=cwd, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
    return done.stdout.decode(), done.stderr.decode(), done.returncode


def screen_lines(text):
    """The lines a terminal shows for text: carriage returns, backspaces and
    erase-to-end-of-line applied to each line."""
    lines = []
    for raw in text.replace("\r\n", "\n").split("\n"):
        cells, column, i = [], 0, 0
        while i < len(raw):
            if raw.startswith("\x1b[K", i):
                del cells[column:]
                i += 3
                continue
            c = raw[i]
            i += 1
            if c == "\r":
                column = 0
            elif c == "\b":
                column = max(0, column - 1)
            elif c >= " " or c == "\t":
                if column < len(cells):
                    cells[column] = c
                else:
                    cells.append(c)
                column += 1
        lines.append("".join(cells).rstrip())
    return lines


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


class TerminalSessions(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="cadhost_terminal_")
        os.mkdir(os.path.join(self.work, "mods"))
        for name in ("fake.so", "notes.txt"):
            with open(os.path.join(self.work, "mods", name), "w", encoding="utf-8") as f:
                f.write("not a module\n")
        os.mkdir(os.path.join(self.work, "hid"))
        os.mkdir(os.path.join(self.work, "case"))
        for name in ("hid/.hidden", "hid/Plan.json", "case/pLan.json", "case/plan.json",
                     "tm_rulez.so"):
            with open(os.path.join(self.work, name), "w", encoding="utf-8") as f:
                f.write("not a drawing\n")

    def test_transcript_is_the_scripts(self):
        # The save question (answered No) leaves standard error as the script's.
        for name, args, steps, script, asks, saves in SESSIONS:
            with self.subTest(session=name):
                out = os.path.join(self.work, name + ".out")
                err = os.path.join(self.work, name + ".err")
                status, screen = type_session(spawn(args, self.work, out, err), steps)
                self.assertEqual(QUESTION in screen, asks)
                saved = {f: read(os.path.join(self.work, f)) for f in saves}
                expected_out, expected_err, expected_status = run_script(args, script, self.work)
                for f in saves:
                    self.assertEqual(saved[f], read(os.path.join(self.work, f)), f)
                self.assertEqual(read(out), expected_out)
                self.assertEqual(read(err), expected_err)
                self.assertEqual(status, expected_status)

    def test_screen_shows_the_transcript_once(self):
        for name, args, steps, script, _, _ in SESSIONS:
            with self.subTest(session=name):
                err = os.path.join(self.work, name + ".err")
                status, screen = type_session(spawn(args, self.work, stderr_file=err), steps)
                expected_out, _, expected_status = run_script(args, script, self.work)
                self.assertEqual(status, expected_status)
                # One line of the screen for each line of the transcript, besides
                # the lists that Tab showed (each under the line as it stood) and
                # the Command prompt that Ctrl-D ended; a screen line shows the
                # typed text whole, the transcript the answer as used (a leading
                # part of it).
                shown = screen_lines(screen)
                lists = [wait for wait, _ in steps if "  " in wait]
                for i in reversed(range(len(shown))):
                    if shown[i] in lists:
                        del shown[i - 1:i + 1]
                # A comment-only line stays as typed, and the prompt asks again.
                shown = [line for line in shown if not re.match(r"[^;]*: ;", line)]
                # The save question is the screen's alone.
                shown = [line for line in shown if not line.startswith(QUESTION.rstrip())]
                # A session that QUIT or EXIT ended shows no prompt after it.
                last_command_step = [keys for wait, keys in steps if wait == "Command: "][-1]
                if last_command_step == CTRL_D:
                    last_prompt = max(i for i, line in enumerate(shown)
                                      if line.startswith("Command:"))
                    self.assertIn(shown[last_prompt], ("Command:", "Command: ^D"))
                    del shown[last_prompt]
                expected = screen_lines(expected_out)
                self.assertEqual(len(shown), len(expected), "\n".join(shown))
                for screen_line, transcript_line in zip(shown, expected):
                    self.assertTrue(screen_line.startswith(transcript_line),
                                    "screen %r, transcript %r" % (screen_line, transcript_line))


def remove_folder_then(folder, keys):
    """A step's keys: the folder goes while cadhost waits, then keys are typed."""
    def act(cwd):
        shutil.rmtree(os.path.join(cwd, folder))
        return keys
    return act


FILE_PROMPT = "Save drawing as <plan.json>: "
KEPT = "cadhost: the input ended at the save question: the changes are saved to %s\n"

# Leaving with changes that nothing saved, each session on its own copy of the
# demo drawing: its name, where the copy is (None: a new drawing), the files there
# before, the steps, the script of the same entries, the files whose text must be
# the drawing as the script leaves it, the files that must stay as they were, what
# standard error adds to the script's and the exit status.
LEAVING = [
    ("return_twice_saves_over_the_drawing", "plan.json", {}, [
        ("Command: ", "CLEAN" + RET),
        ("Command: ", CTRL_D),
        (QUESTION, RET),                        # <Yes>
        (FILE_PROMPT, RET),                     # <plan.json>
        ("Saved plan.json.", None),
    ], "CLEAN\n", ["plan.json"], [], "", 0),

    ("a_failed_save_asks_again", "plan.json", {"sub/.keep": ""}, [
        ("Command: ", "CLEAN" + RET),
        ("Command: ", "QUIT" + RET),
        (QUESTION, "y" + TAB + RET),            # Tab completes the answer
        (FILE_PROMPT, "nofolder/out.json" + RET),
        ("Cannot save the drawing: nofolder/out.json", None),
        ("No such file or directory.", None),
        (FILE_PROMPT, "su" + TAB + "out.json" + RET),  # and the file's name
        ("Saved sub/out.json.", None),
    ], "CLEAN\nQUIT\n", ["sub/out.json"], ["plan.json"], "", 0),

    ("ctrl_c_at_the_question_goes_back", "plan.json", {}, [
        ("Command: ", "CLEAN" + RET),
        ("Command: ", CTRL_D),
        (QUESTION, CTRL_C),
        ("*Cancel*", None),
        ("Command: ", "SAVE kept.json" + RET),
        ("Command: ", CTRL_D),                  # saved: no question
    ], "CLEAN\nSAVE kept.json\n", ["kept.json"], ["plan.json"], "", 0),

    ("ctrl_c_at_the_file_prompt_goes_back", "plan.json", {}, [
        ("Command: ", "CLEAN" + RET),
        ("Command: ", CTRL_D),
        (QUESTION, RET),
        (FILE_PROMPT, "half" + CTRL_C),
        ("Command: ", "TMALERT" + RET),
        ("Command: ", CTRL_D),
        (QUESTION, "x" + RET),
        ("Invalid option keyword.", None),
        (QUESTION, "n" + RET),                  # the changes go, as asked
    ], "CLEAN\nTMALERT\n", [], ["plan.json"], "", 0),

    ("end_of_input_keeps_the_changes_in_a_new_file", "plan.json",
     {"plan-unsaved.json": "taken\n"}, [
        ("Command: ", "CLEAN" + RET),
        ("Command: ", CTRL_D),
        (QUESTION, CTRL_D),
    ], "CLEAN\n", ["plan-unsaved-2.json"], ["plan.json", "plan-unsaved.json"],
        KEPT % "plan-unsaved-2.json", 0),

    ("end_of_input_at_the_file_prompt", "plan.json", {}, [
        ("Command: ", "CLEAN" + RET),
        ("Command: ", "EXIT" + RET),
        (QUESTION, RET),
        (FILE_PROMPT, CTRL_D),
    ], "CLEAN\nEXIT\n", ["plan-unsaved.json"], ["plan.json"], KEPT % "plan-unsaved.json", 0),

    # A new drawing (no --drawing; tm_keeper's TMKEEP adds to it): the first free
    # drawingN.json of the current folder.
    ("a_new_drawing_takes_a_free_name", None, {"drawing1.json": "taken\n"}, [
        ("Command: ", "TMKEEP" + RET),
        ("Command: ", CTRL_D),
        (QUESTION, RET),
        ("Save drawing as <drawing2.json>: ", RET),
        ("Saved drawing2.json.", None),
    ], "TMKEEP\n", ["drawing2.json"], ["drawing1.json"], "", 0),

    # The drawing's folder goes while the session runs: nothing can be written
    # beside it. The session goes back to "Command: " once, and ends when the input
    # ends there again, saying so.
    ("nowhere_to_keep_them", "gone/plan.json", {}, [
        ("Command: ", "CLEAN" + RET),
        ("Command: ", remove_folder_then("gone", CTRL_D)),
        ("Save changes? [Yes/No] <Yes>: ", CTRL_D),
        ("Cannot keep the changes: gone/plan-unsaved.json: cannot be written", None),
        ("Command: ", CTRL_D),
        (QUESTION, CTRL_D),
    ], "CLEAN\n", [], [],
        "cadhost: the input ended at the save question and the changes are not saved "
        "(gone/plan-unsaved.json: cannot be written: No such file or directory)\n", 1),

    # Back at "Command: ", a SAVE elsewhere leaves nothing to ask about.
    ("saved_elsewhere_after_nowhere_to_keep_them", "gone/plan.json", {}, [
        ("Command: ", "CLEAN" + RET),
        ("Command: ", remove_folder_then("gone", CTRL_D)),
        (QUESTION, CTRL_D),
        ("Cannot keep the changes: gone/plan-unsaved.json: cannot be written", None),
        ("Command: ", "SAVE safe.json" + RET),
        ("Command: ", CTRL_D),
    ], "CLEAN\nSAVE safe.json\n", ["safe.json"], [], "", 0),
]


class SaveQuestionOnLeaving(unittest.TestCase):
    def folder(self, drawing, files):
        work = tempfile.mkdtemp(prefix="cadhost_terminal_")
        if drawing:
            path = os.path.join(work, drawing)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.copyfile(os.path.join(OPTIONS.source, "examples", "proxsweep_demo.json"),
                            path)
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(work, name)), exist_ok=True)
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write(text)
        return work

    def test_leaving_with_unsaved_changes(self):
        for (name, drawing, files, steps, script, saved, untouched, err_added,
             status_expected) in LEAVING:
            with self.subTest(session=name):
                args = ["--load", "proxsweep", "--load", "tm_rules"]
                args += ["--drawing", drawing] if drawing else ["--load", "tm_keeper"]
                # The script of the same entries, and the drawing as it leaves it.
                ref = self.folder(drawing, files)
                lines = [line for line in script.splitlines(True)
                         if line.strip().upper() not in ("QUIT", "EXIT")]
                run_script(args, "".join(lines) + "SAVE ref.json\n", ref)
                expected_out, expected_err, _ = run_script(args, script, ref)
                work = self.folder(drawing, files)
                before = {f: read(os.path.join(work, f)) for f in untouched}
                out, err = os.path.join(work, "session.out"), os.path.join(work, "session.err")
                status, screen = type_session(spawn(args, work, out, err), steps, work)
                # The questions are the screen's, not the transcript's.
                self.assertIn(QUESTION, screen)
                self.assertEqual(read(out), expected_out)
                self.assertEqual(read(err), expected_err + err_added)
                self.assertEqual(status, status_expected)
                for f in saved:
                    self.assertEqual(read(os.path.join(work, f)),
                                     read(os.path.join(ref, "ref.json")), f)
                for f in untouched:
                    self.assertEqual(read(os.path.join(work, f)), before[f], f)


class HistoryBetweenSessions(unittest.TestCase):
    FIRST = [("Command: ", "TMALERT" + RET), ("Mind the gap.", None), ("Command: ", CTRL_D)]
    # Ctrl-P brings the first session's line back when it was kept; else the line
    # stays empty and Return asks again.
    SECOND = [("Command: ", CTRL_P + RET), ("Command: ", "QUIT" + RET)]

    def second_screen(self, state, history=None):
        work = tempfile.mkdtemp(prefix="cadhost_terminal_")
        for steps in (self.FIRST, self.SECOND):
            status, screen = type_session(
                spawn(["--load", "tm_rules"], work, state=state, history=history), steps)
            self.assertEqual(status, 0)
        return screen

    def test_a_second_session_finds_the_first_ones_line(self):
        state = tempfile.mkdtemp(prefix="cadhost_state_")
        screen = self.second_screen(state)
        self.assertIn("Mind the gap.", screen)
        self.assertTrue(os.path.isfile(os.path.join(state, "cadhost", "history")))

    def test_an_empty_cadhost_history_keeps_none(self):
        state = tempfile.mkdtemp(prefix="cadhost_state_")
        screen = self.second_screen(state, history="")
        self.assertNotIn("Mind the gap.", screen)
        self.assertEqual(os.listdir(state), [])

    def test_the_file_keeps_the_last_thousand_lines(self):
        state = tempfile.mkdtemp(prefix="cadhost_state_")
        path = os.path.join(state, "kept")
        with open(path, "w", encoding="utf-8") as f:
            f.write("_HiStOrY_V2_\n" + "".join("LINE%d\n" % i for i in range(1200)))
        work = tempfile.mkdtemp(prefix="cadhost_terminal_")
        status, _ = type_session(spawn(["--load", "tm_rules"], work, state=state, history=path),
                                 self.FIRST)
        self.assertEqual(status, 0)
        lines = read(path).splitlines()
        self.assertEqual(len(lines) - 1, 1000)
        self.assertEqual(lines[-1], "TMALERT")
        self.assertEqual(lines[1], "LINE201")


# What a session leaves in its history file, and says on standard error: the
# name, CADHOST_HISTORY (KEPT: a file of the session's folder, FOLDER: the folder
# itself), the steps, the file's lines after its header (None: no file), and the
# warning's pattern (None: standard error stays empty).
HISTORY_CASES = [
    ("a_line_typed_twice_in_a_row_kept_once_a_blank_one_never", "KEPT", [
        ("Command: ", "TMALERT" + RET), ("Command: ", "TMALERT" + RET),
        ("Command: ", "   " + RET), ("Command: ", CTRL_D),
    ], ["TMALERT"], None),
    ("nothing_typed_an_empty_history_without_a_word", "KEPT", [("Command: ", CTRL_D)], [], None),
    ("set_empty_none_kept_without_a_word", "", [("Command: ", "TMALERT" + RET),
                                              ("Command: ", CTRL_D)], None, None),
    ("a_history_that_cannot_be_written_is_said", "FOLDER", [("Command: ", CTRL_D)], None,
     r"^cadhost: warning: (.*): the history is not kept \(.+\)\n$"),
]


class HistoryFile(unittest.TestCase):
    def test_what_the_history_file_keeps(self):
        for name, history, steps, lines, warning in HISTORY_CASES:
            with self.subTest(session=name):
                work = tempfile.mkdtemp(prefix="cadhost_terminal_")
                state = tempfile.mkdtemp(prefix="cadhost_state_")
                kept = os.path.join(work, "kept")
                setting = {"KEPT": kept, "FOLDER": work}.get(history, history)
                err = os.path.join(work, "session.err")
                status, _ = type_session(spawn(["--load", "tm_rules"], work, stderr_file=err,
                                               state=state, history=setting), steps)
                self.assertEqual(status, 0)
                if warning is None:
                    self.assertEqual(read(err), "")
                else:
                    self.assertRegex(read(err), warning)
                    self.assertEqual(re.match(warning, read(err)).group(1), setting)
                if lines is None:
                    self.assertFalse(os.path.exists(kept))
                else:
                    self.assertEqual(read(kept).splitlines(), ["_HiStOrY_V2_"] + lines)
                self.assertEqual(os.listdir(state), [])


class FilesWrittenAtTheEnd(unittest.TestCase):
    def test_a_census_that_cannot_be_written_after_the_save_ends_with_1(self):
        # The census as read is written at once; its folder goes while the session
        # runs, so that the census as saved, after the --save, has nowhere to go.
        work = tempfile.mkdtemp(prefix="cadhost_terminal_")
        os.mkdir(os.path.join(work, "census"))
        err = os.path.join(work, "session.err")
        steps = [("Command: ", "CLEAN" + RET), ("TOTAL", None),
                 ("Command: ", remove_folder_then("census", CTRL_D))]
        status, _ = type_session(
            spawn(CLEANER + ["--save", "end.json", "--proxy-census", "census/c.json"], work,
                  stderr_file=err), steps, work)
        self.assertEqual(read(err), "cadhost: proxy census census/c.json cannot be written: "
                                    "No such file or directory\n")
        self.assertEqual(status, 1)
        self.assertTrue(os.path.isfile(os.path.join(work, "end.json")))


class StrictScriptAtATerminal(unittest.TestCase):
    def test_a_typo_is_typed_again(self):
        # --strict-script is for scripts: at a terminal the session goes on after an
        # unknown command, its transcript that of the lines run without the option.
        steps = [("Command: ", "TMALRET" + RET), ('Unknown command "TMALRET".', None),
                 ("Command: ", "TMALERT" + RET), ("Mind the gap.", None), ("Command: ", CTRL_D)]
        work = tempfile.mkdtemp(prefix="cadhost_terminal_")
        out, err = os.path.join(work, "session.out"), os.path.join(work, "session.err")
        status, _ = type_session(spawn(["--load", "tm_rules", "--strict-script"], work, out, err),
                                 steps)
        expected_out, expected_err, expected_status = run_script(
            ["--load", "tm_rules"], "TMALRET\nTMALERT\n", work)
        self.assertEqual((status, read(out), read(err)),
                         (expected_status, expected_out, expected_err))
        self.assertEqual(status, 0)


class ErrorLinesOnTheScreen(unittest.TestCase):
    def test_a_violation_starts_its_own_line_without_a_blank_one(self):
        # Standard error on the terminal too: the error line follows the line the
        # user ended with Return, and the Command prompt follows it.
        steps = [("Command: ", "TMLEAVEOPEN" + RET), ("Select objects: ", "ALL" + RET),
                 ("Select objects: ", RET), ("Command: ", "TMSTRING" + RET),
                 ("Word: ", "abc" + RET), ("Line: ", "x" + RET), ("Command: ", CTRL_D)]
        work = tempfile.mkdtemp(prefix="cadhost_terminal_")
        status, screen = type_session(
            spawn(["--load", "tm_rules", "--drawing", example("tracelift_demo.json")], work),
            steps)
        self.assertEqual(status, 2)
        shown = screen_lines(screen)
        at = next(i for i, line in enumerate(shown) if line.startswith("contract violation"))
        self.assertEqual(shown[at - 1], "Select objects:")
        self.assertEqual(shown[at + 1], "Command: TMSTRING")


def main():
    global OPTIONS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cadhost", required=True)
    parser.add_argument("--modules", required=True, help="the test modules' folder")
    parser.add_argument("--source", required=True, help="the source tree")
    OPTIONS, rest = parser.parse_known_args()
    OPTIONS.cadhost = os.path.abspath(OPTIONS.cadhost)
    OPTIONS.modules = os.path.abspath(OPTIONS.modules)
    OPTIONS.source = os.path.abspath(OPTIONS.source)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
