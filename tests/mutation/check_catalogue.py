#!/usr/bin/env python3
"""The catalogue still applies to the tree: every slip has its fields, a unique id
starting with its area, a known area, a file that exists, an original that occurs
exactly once in it and a replacement that differs. Prints each problem; exit 1 on any.

    check_catalogue.py REPOSITORY_ROOT"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import catalogue  # noqa: E402


def main(argv):
    root = pathlib.Path(argv[0] if argv else pathlib.Path(__file__).resolve().parents[2])
    slips, problems = catalogue.load(root / "tests" / "mutation" / "catalogue")
    problems += catalogue.check(slips, root)
    for p in problems:
        print(p)
    print(f"{len(slips)} slips, {len(problems)} problems")
    return 1 if problems or not slips else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
