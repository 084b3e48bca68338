#!/usr/bin/python3
"""cadhost-test: runs transcript cases through cadhost, the way this project tests its
own modules, and says which passed.

    cadhost-test [--cadhost PROGRAM] [--modules DIR] [--update] CASE_FOLDER...
    cadhost-test --sweep [--sample K] [--jobs N] [--cadhost PROGRAM] [--modules DIR] CASE_FOLDER...
    cadhost-test --version

A CASE_FOLDER holds args, drawing.json, script.txt and the expected files; a folder
that is no case itself runs every case directly in it. The case format is in
share/doc/cadhost/transcript-cases.md of the install, beside the drawing file's doc
(drawing-file.md) and schema, the module authors' manual (writing-a-module.md) and
the interface reference, share/doc/cadhost/reference/index.html (when the build had
doxygen).
--modules is the folder of the modules under test: it goes on CADHOST_MODULE_PATH,
and a case's args may load a module from it by path as @MODULES@/NAME.so.

--sweep runs each case once for every single fault its commands meet (every call of
every faultable operation, every class of result) and checks each run: no crash,
hang, violation or sanitizer report; exit 1 only on the read or save path; exit 3
only with the abort message of the case's sweep.json; a saved drawing reads back and
saves to the same text. Each failure is printed with the command that reproduces it.

Exit status: 0 when every case passed, 1 when one failed, 2 for a bad command line.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.realpath(__file__))


def find_runner():
    # Installed: P/bin/cadhost-test and P/share/cadhost/run_case.py; in the source
    # tree the runner is beside this file.
    for candidate in (os.path.join(HERE, "..", "share", "cadhost", "run_case.py"),
                      os.path.join(HERE, "run_case.py")):
        if os.path.isfile(candidate):
            return os.path.normpath(candidate)
    return None


def is_case(folder):
    return any(os.path.isfile(os.path.join(folder, name))
               for name in ("expected.out", "expected.outlines"))


def cases_of(folder):
    if is_case(folder):
        return [folder]
    return sorted(os.path.join(folder, name) for name in os.listdir(folder)
                  if os.path.isdir(os.path.join(folder, name))
                  and is_case(os.path.join(folder, name)))


def help_texts():
    """The description (the first paragraph, without the name) and the closing text
    (what follows the usage lines) of --help, from this file's own text."""
    paragraphs = __doc__.strip().split("\n\n")
    description = paragraphs[0].split(": ", 1)[1]
    return description, "\n\n".join(paragraphs[2:])


def print_version(parser, program):
    """The version of the cadhost the cases would run, which is the project's: this
    command is installed with it, beside it."""
    try:
        done = subprocess.run([program, "--version"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60)
    except OSError as e:
        parser.error("cannot run %s --version: %s (give --cadhost)" % (program, e.strerror))
    words = done.stdout.decode("utf-8", "replace").split()
    if done.returncode != 0 or len(words) != 2 or words[0] != "cadhost":
        parser.error("%s --version did not tell its version" % program)
    print("cadhost-test %s" % words[1])
    return 0


def default_cadhost():
    return os.path.join(HERE, "cadhost")


def main():
    description, epilog = help_texts()
    parser = argparse.ArgumentParser(
        prog="cadhost-test", description=description, epilog=epilog,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cadhost", default=default_cadhost(), metavar="PROGRAM",
                        help="the cadhost program (default: the one beside this command)")
    parser.add_argument("--version", action="store_true",
                        help="print the version (that of the cadhost program), and end")
    parser.add_argument("--modules", metavar="DIR",
                        help="the folder of the modules under test (default: cadhost's "
                             "default module folder)")
    parser.add_argument("--update", action="store_true",
                        help="write what cadhost gave as each case's expected files")
    parser.add_argument("--sweep", action="store_true",
                        help="run the single-fault sweep over the cases, in place of "
                             "comparing them")
    parser.add_argument("--sample", type=int, default=1, metavar="K",
                        help="with --sweep: only the first and last call of each operation "
                             "and class, and every K-th between")
    parser.add_argument("--jobs", type=int, default=2, metavar="N",
                        help="with --sweep: runs at once (default 2)")
    parser.add_argument("cases", nargs="*", metavar="CASE_FOLDER")
    options = parser.parse_args()
    if options.version:
        return print_version(parser, options.cadhost)
    if not options.cases:
        parser.error("no CASE_FOLDER given")

    runner = find_runner()
    if runner is None:
        parser.error("run_case.py is not beside this command nor in ../share/cadhost")
    if not os.access(options.cadhost, os.X_OK):
        parser.error("no cadhost program at %s (give --cadhost)" % options.cadhost)
    modules = options.modules or os.path.join(os.path.dirname(
        os.path.realpath(options.cadhost)), "..", "modules")
    cases = []
    for folder in options.cases:
        if not os.path.isdir(folder):
            parser.error("no folder %s" % folder)
        found = cases_of(folder)
        if not found:
            parser.error("%s holds no case (no expected.out or expected.outlines)" % folder)
        cases += found

    if options.sweep:
        if options.update:
            parser.error("--sweep and --update do not go together")
        sys.path.insert(0, os.path.dirname(runner))
        import case_sweep
        failed = case_sweep.sweep(cases, options.cadhost, modules, max(1, options.jobs),
                                  options.sample)
        print("%d of %d cases passed the sweep" % (len(cases) - len(failed), len(cases)))
        return 1 if failed else 0

    failed = []
    for case in cases:
        command = [sys.executable, runner, "--cadhost", options.cadhost,
                   "--modules", modules, "--case", case]
        if options.update:
            command.append("--update")
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        name = os.path.basename(os.path.normpath(case))
        if done.returncode == 0 and options.update:
            sys.stdout.write(done.stdout.decode("utf-8", "replace"))
        elif done.returncode == 0:
            print("pass %s" % name)
        else:
            failed.append(name)
            print("FAIL %s" % name)
            sys.stdout.write(done.stdout.decode("utf-8", "replace"))
        sys.stdout.flush()
    print("%d of %d cases passed" % (len(cases) - len(failed), len(cases)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
