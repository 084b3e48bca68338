#!/usr/bin/env python3
"""Runs one transcript case through cadhost and compares the transcript, standard
error, exit status, saved drawing and picture with the case's expected files.

See README.md in this folder for the layout of a case.
"""
import argparse
import difflib
import json
import math
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 120


def read_text(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def read_lines(path):
    """Non-empty lines of a case file; '#' starts a comment line."""
    if not os.path.exists(path):
        return []
    lines = []
    for line in read_text(path).splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            lines.append(line)
    return lines


def expand(text, places):
    for name, value in places.items():
        text = text.replace("@" + name + "@", value)
    return text


def normalise(text, places):
    """Machine-specific folders in an output become their @NAME@ placeholders."""
    for name, value in sorted(places.items(), key=lambda kv: -len(kv[1])):
        if value:
            text = text.replace(value, "@" + name + "@")
    return text


def text_diff(what, expected, actual):
    lines = difflib.unified_diff(
        expected.splitlines(keepends=True), actual.splitlines(keepends=True),
        fromfile="expected " + what, tofile="actual " + what)
    out = "".join(l if l.endswith("\n") else l + "\\ (no line break at the end)\n"
                  for l in lines)
    return out or ("%s differs only in invisible characters: expected %r, actual %r\n"
                   % (what, expected, actual))


def json_difference(expected, actual, path="$"):
    """The first place where two JSON values differ, or None. Numbers agree to 1e-9."""
    if isinstance(expected, bool) or isinstance(actual, bool):
        if type(expected) is not type(actual) or expected != actual:
            return "%s: expected %s, got %s" % (path, json.dumps(expected), json.dumps(actual))
        return None
    if isinstance(expected, (int, float)) and isinstance(actual, (int, float)):
        if not math.isclose(expected, actual, rel_tol=1e-9, abs_tol=1e-9):
            return "%s: expected %r, got %r" % (path, expected, actual)
        return None
    if type(expected) is not type(actual):
        return "%s: expected %s, got %s" % (path, json.dumps(expected), json.dumps(actual))
    if isinstance(expected, dict):
        for key in expected:
            if key not in actual:
                return "%s: member %r missing" % (path, key)
        for key in actual:
            if key not in expected:
                return "%s: unexpected member %r" % (path, key)
        for key in expected:
            found = json_difference(expected[key], actual[key], "%s.%s" % (path, key))
            if found:
                return found
        return None
    if isinstance(expected, list):
        for i, (e, a) in enumerate(zip(expected, actual)):
            found = json_difference(e, a, "%s[%d]" % (path, i))
            if found:
                return found
        if len(expected) != len(actual):
            return "%s: expected %d items, got %d" % (path, len(expected), len(actual))
        return None
    if expected != actual:
        return "%s: expected %s, got %s" % (path, json.dumps(expected), json.dumps(actual))
    return None


def missing_lines(wanted, lines):
    """The first wanted line that does not follow the ones before it in lines, or None."""
    position = 0
    for line in wanted:
        while position < len(lines) and lines[position] != line:
            position += 1
        if position == len(lines):
            return line
        position += 1
    return None


def load_json(path):
    def no_duplicates(pairs):
        result = {}
        for key, value in pairs:
            if key in result:
                raise ValueError("duplicate key %r" % key)
            result[key] = value
        return result
    with open(path, encoding="utf-8") as f:
        return json.load(f, object_pairs_hook=no_duplicates)


def drawing_schema():
    """The drawing file's JSON Schema: in the source tree (docs/) or, installed,
    beside this runner. None when there is none."""
    here = os.path.dirname(os.path.abspath(__file__))
    for candidate in (os.path.join(here, "..", "..", "docs", "drawing.schema.json"),
                      os.path.join(here, "drawing.schema.json")):
        if os.path.exists(candidate):
            return os.path.normpath(candidate)
    return None


def schema_errors(drawing):
    """What makes a saved drawing invalid by the schema (at most a few lines); empty
    when it is valid, or when there is no schema or no jsonschema to check with."""
    schema_path = drawing_schema()
    if not schema_path:
        return []
    try:
        import jsonschema
    except ImportError:
        return []
    with open(schema_path, encoding="utf-8") as f:
        validator = jsonschema.Draft202012Validator(json.load(f))
    try:
        errors = list(validator.iter_errors(load_json(drawing)))
    except ValueError as e:
        return ["no JSON: %s" % e]
    return ["%s: %s" % ("/".join(str(p) for p in e.absolute_path) or "(top)", e.message)
            for e in errors[:5]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cadhost", required=True)
    parser.add_argument("--modules", required=True, help="the test modules' folder")
    parser.add_argument("--case", required=True)
    parser.add_argument("--update", action="store_true",
                        help="write what cadhost gave as the case's expected files")
    options = parser.parse_args()

    case = os.path.abspath(options.case)
    cadhost = os.path.abspath(options.cadhost)
    work = tempfile.mkdtemp(prefix="cadhost_case_")
    places = {"MODULES": os.path.abspath(options.modules),
              "BIN": os.path.dirname(cadhost), "TMP": work, "CASE": case,
              "DEFAULT_MODULES": os.path.join(os.path.dirname(os.path.dirname(
                  os.path.realpath(cadhost))), "modules")}
    try:
        return run(case, cadhost, work, places, options.update)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(case, cadhost, work, places, update):
    def path(name):
        return os.path.join(case, name)

    # Each line of args holds an option and its value, split as a shell would.
    extra = [expand(a, places) for line in read_lines(path("args")) for a in shlex.split(line)]
    command = [cadhost] + extra
    if "--drawing" not in extra and os.path.exists(path("drawing.json")):
        command += ["--drawing", "drawing.json"]
    if "--script" not in extra and os.path.exists(path("script.txt")):
        command += ["--script", "script.txt"]
    saved = os.path.join(work, "saved.json")
    if "--save" not in extra:
        command += ["--save", saved]
    picture = os.path.join(work, "picture.svg")
    if (os.path.exists(path("expected.svg")) or os.path.exists(path("expected.nopicture"))) \
            and "--svg" not in extra:
        command += ["--svg", picture]
    census = os.path.join(work, "census.json")
    if os.path.exists(path("expected.census")) and "--proxy-census" not in extra:
        command += ["--proxy-census", census]

    env = dict(os.environ)
    env["CADHOST_MODULE_PATH"] = places["MODULES"]
    for line in read_lines(path("env")):
        name, sep, value = line.partition("=")
        if not sep:
            print("%s: env line without '=': %s" % (path("env"), line))
            return 1
        env[name.strip()] = expand(value, places)

    # Shell lines run in the case folder before cadhost, e.g. to copy a module away
    # from its libraries into @TMP@.
    for line in read_lines(path("setup")):
        line = expand(line, places)
        done = subprocess.run(line, shell=True, cwd=case, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=TIMEOUT_SECONDS)
        if done.returncode != 0:
            print("%s: setup line failed with status %d: %s\n%s"
                  % (path("setup"), done.returncode, line,
                     done.stdout.decode("utf-8", "replace")))
            return 1

    stdin_text = read_text(path("stdin.txt")) if os.path.exists(path("stdin.txt")) else ""
    try:
        result = subprocess.run(command, cwd=case, env=env, input=stdin_text.encode(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        print("cadhost did not end within %d seconds: %s" % (TIMEOUT_SECONDS, " ".join(command)))
        return 1
    stdout = normalise(result.stdout.decode("utf-8", "replace"), places)
    stderr = normalise(result.stderr.decode("utf-8", "replace"), places)
    status = result.returncode

    if update:
        return write_expected(case, stdout, stderr, status, saved, picture, census)

    failures = []
    if os.path.exists(path("expected.out")):
        expected_out = read_text(path("expected.out"))
        if stdout != expected_out:
            failures.append(text_diff("standard output", expected_out, stdout))
    else:
        missing = missing_lines(read_text(path("expected.outlines")).splitlines(),
                                stdout.splitlines())
        if missing is not None:
            failures.append("standard output lacks the line %r (in the order of "
                            "expected.outlines); it was:\n%s\n" % (missing, stdout))
    expected_err = read_text(path("expected.err")) if os.path.exists(path("expected.err")) else ""
    if stderr != expected_err:
        failures.append(text_diff("standard error", expected_err, stderr))
    expected_status = 0
    if os.path.exists(path("expected.status")):
        expected_status = int(read_text(path("expected.status")).strip())
    if status != expected_status:
        failures.append("exit status: expected %d, got %d\n" % (expected_status, status))
    if os.path.exists(path("expected.json")):
        if not os.path.exists(saved):
            failures.append("no drawing was saved, expected.json wants one\n")
        else:
            try:
                difference = json_difference(load_json(path("expected.json")), load_json(saved))
            except ValueError as e:
                difference = "the saved drawing is no JSON: %s" % e
            if difference:
                with open(saved, encoding="utf-8") as f:
                    actual = f.read()
                failures.append("saved drawing: " + difference + "\n" +
                                text_diff("drawing", read_text(path("expected.json")), actual))
    elif (expected_status == 3 or os.path.exists(path("expected.nosave"))) and \
            os.path.exists(saved):
        failures.append("a drawing was saved, but this run must save nothing\n")
    if os.path.exists(saved):
        invalid = schema_errors(saved)
        if invalid:
            failures.append("the saved drawing is not valid by %s:\n%s\n"
                            % (drawing_schema(), "\n".join(invalid)))
    if os.path.exists(path("expected.svg")):
        if not os.path.exists(picture):
            failures.append("no picture was written, expected.svg wants one\n")
        else:
            actual = read_text(picture)
            if actual != read_text(path("expected.svg")):
                failures.append(text_diff("picture", read_text(path("expected.svg")), actual))
    elif os.path.exists(path("expected.nopicture")) and os.path.exists(picture):
        failures.append("a picture was written, but this run must draw none\n")
    if os.path.exists(path("expected.census")):
        if not os.path.exists(census):
            failures.append("no census was written, expected.census wants one\n")
        else:
            try:
                difference = json_difference(load_json(path("expected.census")),
                                             load_json(census))
            except ValueError as e:
                difference = "the census is no JSON: %s" % e
            if difference:
                failures.append("census: " + difference + "\n" +
                                text_diff("census", read_text(path("expected.census")),
                                          read_text(census)))

    if failures:
        print("case %s failed\ncommand (in the case folder): %s\n"
              % (os.path.basename(case), " ".join(command)))
        for failure in failures:
            print(failure)
        return 1
    return 0


def write_expected(case, stdout, stderr, status, saved, picture, census):
    def write(name, text):
        with open(os.path.join(case, name), "w", encoding="utf-8", newline="") as f:
            f.write(text)

    def drop(name):
        if os.path.exists(os.path.join(case, name)):
            os.remove(os.path.join(case, name))

    if os.path.exists(os.path.join(case, "expected.outlines")):
        print("%s: expected.outlines is kept by hand" % os.path.basename(case))
    else:
        write("expected.out", stdout)
    if stderr:
        write("expected.err", stderr)
    else:
        drop("expected.err")
    if status:
        write("expected.status", "%d\n" % status)
    else:
        drop("expected.status")
    if os.path.exists(os.path.join(case, "expected.json")) and os.path.exists(saved):
        shutil.copyfile(saved, os.path.join(case, "expected.json"))
    if os.path.exists(os.path.join(case, "expected.svg")) and os.path.exists(picture):
        shutil.copyfile(picture, os.path.join(case, "expected.svg"))
    if os.path.exists(os.path.join(case, "expected.census")) and os.path.exists(census):
        shutil.copyfile(census, os.path.join(case, "expected.census"))
    print("updated %s: status %d" % (os.path.basename(case), status))
    return 0


if __name__ == "__main__":
    sys.exit(main())
