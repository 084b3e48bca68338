#!/usr/bin/env python3
"""Every drawing of the tree that cadhost accepts is valid by the drawing file's
JSON Schema (docs/drawing.schema.json).

A JSON file under the folders given is taken as a drawing when cadhost opens it
(--drawing, no command, with --strict-file) with exit status 0 and nothing on
standard error; each such drawing must validate. Files that cadhost refuses are
the tests of refusals and are left out. A table of small drawings checks that the
schema refuses the usual mistakes and allows a proxy's application data.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

# The transcript runner's reader of drawings: duplicate keys refused, as cadhost does.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "transcripts"))
from run_case import load_json  # noqa: E402


def space(*entities):
    return {"blocks": [{"name": "*Model_Space", "entities": list(entities)}]}


def named(**objects):
    return {"namedObjects": {"entries": objects}}


# Drawings that the schema refuses: each a mistake a user makes. "reader": cadhost
# refuses it too; the others are unknown fields, which cadhost reports and goes on
# (a refusal with --strict-file).
REFUSED = [
    ("a typo in a circle's centre", False, space({"type": "circle", "centre": [1, 2, 0], "radius": 1})),
    ("a typo in an entity's layer", False, space({"type": "line", "layr": "0"})),
    ("a typo in a layer's locked", False, {"layers": [{"name": "A", "lockd": True}]}),
    ("an unknown entry at the top", False, {"layer": []}),
    ("a field of another type", False, space({"type": "line", "radius": 1})),
    ("an unknown member of an xrecord", False, named(X={"type": "xrecord", "date": []})),
    ("a point of two numbers", True, space({"type": "line", "start": [0, 0]})),
    ("a colour above 256", True, space({"type": "line", "color": 257})),
    ("a zero normal", True, space({"type": "circle", "radius": 1, "normal": [0, 0, 0]})),
    ("a circle without radius", True, space({"type": "circle", "center": [1, 2, 0]})),
    ("a circle of radius 0", True, space({"type": "circle", "radius": 0})),
    ("an arc of negative radius", True, space({"type": "arc", "radius": -1, "endAngle": 1})),
    ("a zero scale factor", True, space({"type": "blockReference", "block": "*Paper_Space",
                                         "scale": [1, 0, 1]})),
    ("an unknown entity type", True, space({"type": "polyline"})),
    ("an entity without type", True, space({"start": [0, 0, 0]})),
    ("a handle that is no hexadecimal", True, space({"type": "line", "handle": "XYZ"})),
    ("a zero handle", True, space({"type": "line", "handle": "000"})),
    ("a tile mode of 2", True, {"tilemode": 2}),
    ("a system variable of 1.5", True, {"sysvars": {"CMDDIA": 1.5}}),
    ("a layer without name", True, {"layers": [{"locked": True}]}),
    ("an edge with a layer", True, space({"type": "solid3d", "edges": [
        {"type": "line", "layer": "0"}]})),
    ("an edge of radius 0", True, space({"type": "region", "edges": [
        {"type": "circle", "radius": 0}]})),
    ("an object without class", True, named(X={"type": "object"})),
    ("extended data that is no pair", True, space({"type": "line", "xdata": [[1000]]})),
    ("a named objects dictionary of another type", True,
     {"namedObjects": {"type": "xrecord"}}),
]

# Drawings that the schema accepts although they hold members that no entry names:
# a proxy's application data.
KEPT = [
    ("a proxy entity's data", space({"type": "proxyEntity", "application": "A",
                                      "wallStyle": {"thickness": 0.3}})),
    ("a proxy object's data", named(X={"type": "proxyObject", "application": "A",
                                       "rows": [1, 2]})),
    ("an object of an absent class", named(X={"type": "object", "class": "NoSuchClass",
                                              "application": "A", "fields": [1, "a"],
                                              "extra": True})),
]


def check_table(cadhost, validator, work):
    failures = []
    for what, reader, drawing in REFUSED:
        if validator.is_valid(drawing):
            failures.append("the schema accepts %s: %s" % (what, json.dumps(drawing)))
        if reader:
            path = os.path.join(work, "refused.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump(drawing, f)
            done = subprocess.run([cadhost, "--drawing", path, "--script", os.devnull],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
            if done.returncode != 1:
                failures.append("cadhost accepts %s: %s" % (what, json.dumps(drawing)))
    for what, drawing in KEPT:
        for error in validator.iter_errors(drawing):
            failures.append("the schema refuses %s: %s" % (what, error.message))
    return failures


def drawings(folders):
    for folder in folders:
        for parent, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(".json"):
                    yield os.path.join(parent, name)


def accepted(cadhost, path):
    done = subprocess.run([cadhost, "--drawing", path, "--script", os.devnull, "--strict-file"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    return done.returncode == 0 and not done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cadhost", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("folders", nargs="+")
    options = parser.parse_args()
    with open(options.schema, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    checked, refused, failures = 0, 0, []
    for path in drawings(options.folders):
        if not accepted(options.cadhost, path):
            refused += 1
            continue
        checked += 1
        try:
            errors = sorted(validator.iter_errors(load_json(path)), key=lambda e: list(e.path))
        except ValueError as e:
            errors = [e]
        for error in errors[:3]:
            where = "/".join(str(p) for p in getattr(error, "absolute_path", []))
            failures.append("%s: %s: %s" % (path, where or "(top)", getattr(error, "message", error)))
    with tempfile.TemporaryDirectory(prefix="cadhost_schema_") as work:
        failures += check_table(options.cadhost, validator, work)
    for failure in failures:
        print(failure)
    print("%d drawings accepted by cadhost and checked, %d refused and left out, %d not valid"
          % (checked, refused, len({f.split(": ")[0] for f in failures})))
    if checked == 0:
        print("no drawing was checked: is --cadhost right?")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
