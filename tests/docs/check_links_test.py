#!/usr/bin/python3
"""check_links.py over small trees: each case a few pages, and the broken links the
check must name (none: it must pass)."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.realpath(__file__)), 'check_links.py')

# (name, {path: text}, the lines the check must print; [] when it must pass)
CASES = [
    ('links between the README and docs resolve',
     {'README.md': '# A readme\n[x](docs/a.md) [y](docs/a.md#the-top-level) ![p](docs/p.png)\n',
      'docs/a.md': '# A\n## The top level\n[back](../README.md#a-readme)\n',
      'docs/p.png': '',
      'bench/README.md': 'see [a](../docs/a.md) and `docs/a.md`\n'},
     []),
    ('a page that moved',
     {'README.md': '# A readme\n[x](docs/gone.md)\n'},
     ['README.md:2: no such file: docs/gone.md']),
    ('an anchor of a section that moved away',
     {'README.md': '# A readme\n[x](#speed) [y](docs/a.md#tests)\n', 'docs/a.md': '# A\n'},
     ['README.md:2: no heading "#speed" in README.md',
      'README.md:2: no heading "#tests" in docs/a.md']),
    ('a link out of the tree, in a link or in backquotes',
     {'README.md': '[d](../shared/design.md)\nthe form of `../shared/design.md`\n'},
     ['README.md:1: points outside the tree: ../shared/design.md',
      'README.md:2: points outside the tree: ../shared/design.md']),
    ('a manual named in backquotes that is not there',
     {'docs/a.md': 'see `docs/b.md` and `tests/x/README.md`\n', 'tests/x/.keep': ''},
     ['docs/a.md:1: no such manual: docs/b.md',
      'docs/a.md:1: no such manual: tests/x/README.md']),
    ('anchors as renderers make them: code, punctuation, a heading twice',
     {'README.md': '## `cadhost` at a terminal\n## Fuzzing, and the build\n## Growth\n## Growth\n'
                   '[a](#cadhost-at-a-terminal) [b](#fuzzing-and-the-build) [c](#growth-1)\n'},
     []),
    ('code blocks, code spans, web links and installed paths are not checked',
     {'README.md': '```\n[x](nowhere.md)\n```\n`[y](nowhere.md)` [w](https://example.org/x)\n'
                   '`P/share/doc/cadhost/transcript-cases.md`\n'},
     []),
]


def run_case(files, expected):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        run = subprocess.run([sys.executable, CHECK, '--root', root],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = [l for l in run.stdout.splitlines() if ':' in l and not l.endswith('resolves')]
    problems = []
    if sorted(lines) != sorted(expected):
        problems.append('printed %r, expected %r' % (lines, expected))
    if run.returncode != (1 if expected else 0):
        problems.append('exit status %d' % run.returncode)
    return problems


def main():
    failed = 0
    for name, files, expected in CASES:
        problems = run_case(files, expected)
        print('%s: %s' % ('FAIL' if problems else 'ok', name))
        for p in problems:
            print('  ' + p)
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
