#!/usr/bin/python3
"""Each program's manual page, as `man -l` shows it from the build folder, names every
option its --help names: the page is made from --help, and this catches a page that
was not remade, or a help text help2man could not read.

    man_page_test.py MAN_DIR PROGRAM=PAGE..."""
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")


def options_of(text):
    # Long options anywhere; a short one only where a line of options starts (so that
    # "a - is standard input" or a flag quoted in prose is no option).
    found = {o for o in OPTION.findall(text) if o.startswith("--")}
    for line in text.splitlines():
        m = re.match(r"\s+(-[A-Za-z])\b", line)
        if m:
            found.add(m.group(1))
    return found


def page_text(path):
    environment = dict(os.environ, LC_ALL="C", MANWIDTH="400")
    done = subprocess.run(["man", "-l", "-P", "cat", path], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=environment, universal_newlines=True)
    if done.returncode != 0:
        return None, done.stderr.strip()
    return re.sub(r".\x08", "", done.stdout), None


man_dir = sys.argv[1]
failed = 0
for pair in sys.argv[2:]:
    program, page = pair.split("=", 1)
    help_text = subprocess.run([program, "--help"], stdout=subprocess.PIPE, check=True,
                               universal_newlines=True).stdout
    wanted = options_of(help_text)
    path = os.path.join(man_dir, page + ".1")
    if not os.path.isfile(path):
        print("%s: no manual page" % path)
        failed += 1
        continue
    text, error = page_text(path)
    if text is None:
        print("%s: man -l cannot show it: %s" % (path, error))
        failed += 1
        continue
    if not wanted:
        print("%s --help names no option: the scan is broken" % program)
        failed += 1
    for option in sorted(wanted - options_of(text)):
        print("%s --help names %s, the page %s does not" % (program, option, path))
        failed += 1
sys.exit(1 if failed else 0)
