#!/usr/bin/env python3
"""The mutation runner on a fixture repository: a tiny CMake project with a few tests,
the runner copied into it, and a catalogue of five slips: one a test kills, one no
test can see (survived), one marked equivalent, one that does not build, and a memory
slip that only the sanitizer build's run kills. Then a rerun with --resume runs
nothing again, and --clean leaves no worktree."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

PROJECT = """cmake_minimum_required(VERSION 3.16)
project(fixture LANGUAGES CXX)
add_executable(answer answer.cc)
enable_testing()
add_test(NAME answer_is_42 COMMAND answer)
set_tests_properties(answer_is_42 PROPERTIES LABELS kit)
add_test(NAME fails_already COMMAND false)
set_tests_properties(fails_already PROPERTIES LABELS kit)
# Looks at memory.txt only in the sanitizer build (the runner configures it with
# HOST_SANITIZE=ON).
if(HOST_SANITIZE)
  add_test(NAME memory_kept COMMAND grep -q kept ${CMAKE_SOURCE_DIR}/memory.txt)
else()
  add_test(NAME memory_kept COMMAND true)
endif()
set_tests_properties(memory_kept PROPERTIES LABELS kit)
"""
SOURCE = """// The answer.
int answer() { return 42; }
int main() { return answer() == 42 ? 0 : 1; }
"""
CATALOGUE = """
[[slip]]
id = "kit-answer-off-by-one"
area = "kit"
file = "answer.cc"
why = "off by one"
memory = false
original = '''return 42;'''
replacement = '''return 43;'''

[[slip]]
id = "kit-comment"
area = "kit"
file = "answer.cc"
why = "a comment no test reads"
memory = false
original = '''// The answer.'''
replacement = '''// The question.'''

[[slip]]
id = "kit-same"
area = "kit"
file = "answer.cc"
why = "the same value written otherwise"
memory = false
equivalent = "41 + 1 is 42"
original = '''42 ? 0 : 1'''
replacement = '''41 + 1 ? 0 : 1'''

[[slip]]
id = "kit-no-build"
area = "kit"
file = "answer.cc"
why = "a call to a function that is not there"
memory = false
original = '''int main() { return answer()'''
replacement = '''int main() { return answr()'''

[[slip]]
id = "kit-memory"
area = "kit"
file = "memory.txt"
why = "seen by the sanitizer build only"
memory = true
original = '''kept'''
replacement = '''lost'''
"""


def git(repo, *args):
    subprocess.run(["git", "-C", repo, *args], check=True, capture_output=True)


def main():
    failures = []

    def expect(what, ok):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as tmp:
        repo = pathlib.Path(tmp) / "repo"
        runner = repo / "tests" / "mutation"
        (runner / "catalogue").mkdir(parents=True)
        for name in ("mutate.py", "catalogue.py", "worktree.py", "report.py"):
            shutil.copy(HERE / name, runner / name)
        (runner / "catalogue" / "kit.toml").write_text(CATALOGUE)
        (repo / "CMakeLists.txt").write_text(PROJECT)
        (repo / "answer.cc").write_text(SOURCE)
        (repo / "memory.txt").write_text("kept\n")
        git(repo, "init", "-q")
        git(repo, "add", "-A")
        git(repo, "-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "fixture")
        out = pathlib.Path(tmp) / "out"
        command = [sys.executable, runner / "mutate.py", "--out", out, "--jobs", "2"]
        first = subprocess.run(command, capture_output=True, text=True)
        print(first.stdout + first.stderr)
        expect("the run succeeds", first.returncode == 0)
        rows = {}
        for line in (out / "results.tsv").read_text().splitlines()[1:]:
            cells = line.split("\t")
            rows[cells[0]] = cells
        expect("the changed answer is killed by the passing test only",
               rows.get("kit-answer-off-by-one", [""] * 6)[2:6:3] == ["killed", "answer_is_42"])
        expect("the comment survives", rows.get("kit-comment", [""] * 3)[2] == "survived")
        expect("the equivalent slip is not run",
               rows.get("kit-same", [""] * 3)[2] == "equivalent")
        expect("the slip that does not build is broken",
               rows.get("kit-no-build", [""] * 3)[2] == "broken")
        markdown = (out / "results.md").read_text()
        expect("the memory slip is killed under the sanitizers",
               rows.get("kit-memory", [""] * 6)[2:6:3] == ["killed", "memory_kept (sanitizer)"])
        expect("the table's rate leaves the equivalent out (2 of 4)",
               "| kit | 5 | 2 | 1 | 1 | 1 | 50 % |" in markdown)
        expect("the survivor is listed with its file and why",
               "`kit-comment` survived: `answer.cc`: a comment no test reads" in markdown)
        status = subprocess.run(["git", "-C", out / "tree-0", "status", "--porcelain"],
                                capture_output=True, text=True).stdout
        expect("the worktree is clean after the run", status.strip() == "")

        again = subprocess.run(command + ["--resume", "--clean"], capture_output=True, text=True)
        expect("a resumed run has nothing left to run", "5 slips selected, 0 to run" in again.stdout)
        expect("--resume keeps the rows", len((out / "results.tsv").read_text().splitlines()) == 6)
        listed = subprocess.run(["git", "-C", repo, "worktree", "list"], capture_output=True,
                                text=True).stdout
        expect("--clean removes the worktrees", "tree-0" not in listed and "tree-1" not in listed)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
