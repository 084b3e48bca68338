"""The catalogue of slips: tests/mutation/catalogue/AREA.toml, read and checked.

A slip is one realistic mistake in one file: the original text (which occurs exactly
once in the file), its replacement, the area it belongs to, why a developer could make
it, and whether it is about memory (then also run under the sanitizer build).
"""
import pathlib
import tomllib

# Each area and the ctest labels of the tests that can see its code (labels are set
# per test folder: tests/CMakeLists.txt, label_folder_tests). The fuzz runs are left
# out of every selection, and so is "mutation": the catalogue check fails on purpose
# in a mutated tree.
AREA_LABELS = {
    "proxsweep": ["unit_proxsweep", "transcript_.*", "damaged", "sweep", "fuzzreplay",
                  "schema"],
    "tracelift": ["unit_tracelift", "transcript_.*", "damaged", "sweep", "fuzzreplay",
                  "schema"],
    "mcadapi": ["unit_mcadapi", "transcript_.*", "sweep", "misuse", "strict", "damaged"],
    "strict": ["unit_.*", "transcript_.*", "strict", "misuse", "sweep", "damaged",
               "terminal", "fuzzreplay", "drawingfile", "schema"],
    "faults": ["unit_.*", "transcript_.*", "strict", "sweep", "damaged", "misuse",
               "fuzzreplay", "drawingfile", "batch", "terminal"],
    "kit": ["kit", "transcript_.*", "misuse"],
    "cadbatch": ["unit_cadbatch", "batch"],
    "drawingfile": ["unit_drawingfile", "unit_json", "unit_acdb15",
                    "transcript_.*", "damaged", "drawingfile", "schema", "fuzzreplay",
                    "sweep", "batch"],
    "cadhost": ["unit_acad", "transcript_.*", "strict", "terminal", "kit", "damaged",
                "misuse", "sweep", "batch", "drawingfile"],
    "terminal": ["unit_acad", "terminal", "transcript_.*", "batch"],
}

FIELDS = {"id": str, "area": str, "file": str, "why": str, "memory": bool,
          "original": str, "replacement": str}


def label_regex(area):
    """The ctest -L regex of an area's tests."""
    return "^(" + "|".join(AREA_LABELS[area]) + ")$"


def load(catalogue_dir):
    """Every slip of the folder's *.toml files, in file order, as dicts with 'source'
    (the .toml file) added. Returns (slips, problems); a file that does not parse is a
    problem, not an exception."""
    slips, problems = [], []
    for path in sorted(pathlib.Path(catalogue_dir).glob("*.toml")):
        try:
            with open(path, "rb") as f:
                data = tomllib.load(f)
        except (OSError, tomllib.TOMLDecodeError) as e:
            problems.append(f"{path.name}: cannot read: {e}")
            continue
        for slip in data.get("slip", []):
            slip = dict(slip)
            slip["source"] = path.name
            slips.append(slip)
    return slips, problems


def check(slips, root):
    """What is wrong with the slips against the tree at root: missing or mistyped
    fields, duplicate ids, unknown areas, an id not starting with its area, a file
    that is not there, an original that does not occur exactly once, a replacement
    equal to the original. Returns a list of messages naming the slip."""
    problems, seen = [], set()
    root = pathlib.Path(root)
    for slip in slips:
        name = f"{slip['source']}: slip {slip.get('id', '(no id)')}"
        bad = [k for k, t in FIELDS.items() if not isinstance(slip.get(k), t)]
        if bad:
            problems.append(f"{name}: missing or mistyped field(s): {', '.join(bad)}")
            continue
        if "equivalent" in slip and not (isinstance(slip["equivalent"], str)
                                         and slip["equivalent"].strip()):
            problems.append(f"{name}: 'equivalent' must give the reason as a text")
        if slip["id"] in seen:
            problems.append(f"{name}: the id is used twice")
        seen.add(slip["id"])
        if slip["area"] not in AREA_LABELS:
            problems.append(f"{name}: unknown area {slip['area']!r}")
        elif not slip["id"].startswith(slip["area"] + "-"):
            problems.append(f"{name}: the id does not start with '{slip['area']}-'")
        if slip["original"] == slip["replacement"]:
            problems.append(f"{name}: the replacement is the original")
        count = occurrences(root / slip["file"], slip["original"])
        if count is None:
            problems.append(f"{name}: no file {slip['file']}")
        elif count != 1:
            problems.append(f"{name}: the original occurs {count} times in {slip['file']}"
                            " (must be exactly once)")
    return problems


def occurrences(path, text):
    """How often text occurs in the file, or None when it cannot be read."""
    try:
        return pathlib.Path(path).read_text(encoding="utf-8").count(text)
    except (OSError, UnicodeDecodeError):
        return None
