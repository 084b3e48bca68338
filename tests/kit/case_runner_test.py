#!/usr/bin/env python3
"""The transcript-case runner tells each kind of difference: a case is made from a real
run of cadhost (run_case.py --update), then each row changes one expected file of a
copy and says whether the runner must pass it or fail it, and with what message.
cadhost-test is run over a passing and a failing copy too.

    case_runner_test.py CADHOST SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

# A line and a circle, one entity erased (a boolean in the saved drawing), and a
# field the reader does not know (a warning on standard error).
DRAWING = """{
  "comment": "a field no reader knows",
  "layers": [{"handle": "4", "name": "0"}],
  "blocks": [{"handle": "8", "name": "*Model_Space", "origin": [0, 0, 0], "entities": [
    {"type": "line", "handle": "A1", "layer": "0", "start": [0, 0, 0], "end": [10, 0, 0]},
    {"type": "circle", "handle": "A2", "layer": "0", "center": [5, 5, 0], "radius": 2},
    {"type": "line", "handle": "A3", "layer": "0", "start": [0, 0, 0], "end": [0, 10, 0],
     "erased": true}]}]
}
"""


def edit(name, old, new):
    """A change of one expected file: old (which must be there) becomes new."""
    def change(case):
        path = os.path.join(case, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        assert old in text, "%s lacks %r" % (name, old)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))
    return change


def write(name, text):
    def change(case):
        with open(os.path.join(case, name), "w", encoding="utf-8") as f:
            f.write(text)
    return change


def remove(name):
    return lambda case: os.remove(os.path.join(case, name))


def outlines(pick):
    """expected.out replaced by expected.outlines holding pick(lines of the transcript)."""
    def change(case):
        with open(os.path.join(case, "expected.out"), encoding="utf-8") as f:
            lines = [l for l in f.read().splitlines() if l.strip()]
        os.remove(os.path.join(case, "expected.out"))
        with open(os.path.join(case, "expected.outlines"), "w", encoding="utf-8") as f:
            f.write("\n".join(pick(lines)) + "\n")
    return change


HELP_LINE = "HELP NAME tells of one command."
# name, change, the runner passes it, text its report holds
ROWS = [
    ("unchanged", lambda case: None, True, ""),
    ("a line more in the transcript", edit("expected.out", HELP_LINE, HELP_LINE + "\nmore"),
     False, "expected standard output"),
    ("standard error not wanted", remove("expected.err"), False, "expected standard error"),
    ("another exit status", write("expected.status", "2\n"), False,
     "exit status: expected 2, got 0"),
    ("a number off by 5e-7", edit("expected.json", '"radius": 2', '"radius": 2.000001'), False,
     "$.blocks[1].entities[1].radius: expected 2.000001, got 2"),
    ("a number off by 5e-14", edit("expected.json", '"radius": 2', '"radius": 2.0000000000001'),
     True, ""),
    ("a member the drawing lacks", edit("expected.json", '"radius": 2', '"radius": 2, "width": 1'),
     False, "member 'width' missing"),
    ("a member the drawing has more", edit("expected.json", ',\n          "erased": true', ""),
     False, "unexpected member 'erased'"),
    ("a list longer than the drawing's",
     edit("expected.json", '"erased": true\n        }\n', '"erased": true\n        },\n        {}\n'),
     False, "$.blocks[1].entities: expected 4 items, got 3"),
    ("true as 1", edit("expected.json", '"erased": true', '"erased": 1'), False,
     "$.blocks[1].entities[2].erased: expected 1, got true"),
    ("an abort's status, yet saved",
     lambda case: (write("expected.status", "3\n")(case), remove("expected.json")(case)), False,
     "a drawing was saved, but this run must save nothing"),
    ("no picture wanted", write("expected.nopicture", ""), False,
     "a picture was written, but this run must draw none"),
    ("outlines in order", outlines(lambda lines: [lines[0], lines[-1]]), True, ""),
    ("outlines out of order", outlines(lambda lines: [lines[-1], lines[0]]), False,
     "standard output lacks the line"),
    ("an outline twice, once in the transcript", outlines(lambda lines: [lines[-1], lines[-1]]),
     False, "standard output lacks the line %r" % HELP_LINE),
]


def main():
    cadhost, source = sys.argv[1], sys.argv[2]
    runner = os.path.join(source, "tests", "transcripts", "run_case.py")
    cadhost_test = os.path.join(source, "tests", "transcripts", "cadhost_test.py")
    work = tempfile.mkdtemp(prefix="case_runner_test_")
    failures = []
    try:
        base = os.path.join(work, "base")
        os.mkdir(base)
        write("drawing.json", DRAWING)(base)
        write("script.txt", "HELP\n")(base)
        for name in ("expected.out", "expected.json"):
            write(name, "")(base)

        def run_case(case, *extra):
            return subprocess.run([sys.executable, runner, "--cadhost", cadhost, "--modules", work,
                                   "--case", case] + list(extra), stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, timeout=120)

        made = run_case(base, "--update")
        if made.returncode != 0:
            print("FAIL: the base case could not be written:\n" + made.stdout)
            return 1
        with open(os.path.join(base, "expected.out"), encoding="utf-8") as f:
            if f.read().count(HELP_LINE) != 1:
                print("FAIL: the base transcript does not hold %r once" % HELP_LINE)
                return 1
        for name, change, passes, report in ROWS:
            case = os.path.join(work, name.replace(" ", "_"))
            shutil.copytree(base, case)
            change(case)
            done = run_case(case)
            if (done.returncode == 0) != passes or report not in done.stdout:
                failures.append("%s: the runner ended with %d (%s), its report should hold %r:\n%s"
                                % (name, done.returncode, "should pass" if passes else
                                   "should fail", report, done.stdout))

        # cadhost-test takes a case of expected.outlines as a case, and shows a failed
        # case's differences under its FAIL line.
        def cadhost_test_run(folder):
            return subprocess.run([sys.executable, cadhost_test, "--cadhost", cadhost,
                                   "--modules", work, folder], stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, timeout=120)
        done = cadhost_test_run(os.path.join(work, "outlines_in_order"))
        if done.returncode != 0 or "pass outlines_in_order" not in done.stdout:
            failures.append("cadhost-test over a case of expected.outlines:\n" + done.stdout)
        done = cadhost_test_run(os.path.join(work, "a_line_more_in_the_transcript"))
        if done.returncode != 1 or "FAIL a_line_more_in_the_transcript\n" not in done.stdout or \
                "\n-more\n" not in done.stdout:
            failures.append("cadhost-test over a failing case:\n" + done.stdout)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
