"""What the fault sweep runs: the scenarios, the exit status 3 the two modules may
lead to, and the failures known today. The classes of fault each operation can give,
and the read and save operations, are those of every module (fault_classes.py)."""

import re

from fault_classes import CLASSES, READ_SAVE_OPERATIONS, WARNING_OPERATIONS  # noqa: F401

# Each scenario: a drawing, a script and the modules it loads (paths relative to
# the source tree), and two handles for "=@HANDLE": an object of another class than
# the calls expect (a layer) and a block table record.
SCENARIOS = [
    {
        "name": "proxsweep_demo",
        "drawing": "examples/proxsweep_demo.json",
        "script": "examples/proxsweep_demo.scr",
        "modules": ["proxsweep"],
        "layer": "21",
        "block": "30",
    },
    {
        "name": "proxsweep_locked_paper_nested",
        "drawing": "tests/sweep/drawings/locked_paper_nested.json",
        "script": "tests/sweep/scripts/cleanname_clean.scr",
        "modules": ["proxsweep"],
        "layer": "22",
        "block": "60",
    },
    {
        "name": "proxsweep_xdata_nested_locked",
        "drawing": "tests/sweep/drawings/xdata_nested_locked.json",
        "script": "tests/sweep/scripts/clean_xdata_nested.scr",
        "modules": ["proxsweep"],
        "layer": "20",
        "block": "50",
    },
    {
        "name": "tracelift_selection",
        "drawing": "examples/tracelift_demo.json",
        "script": "tests/sweep/scripts/tracelift_select.scr",
        "modules": ["tracelift"],
        "layer": "20",
        "block": "40",
    },
    {
        "name": "tracelift_assembly",
        "drawing": "examples/tracelift_demo.json",
        "script": "tests/sweep/scripts/tracelift_assembly.scr",
        "modules": ["tracelift"],
        "layer": "20",
        "block": "40",
    },
]

# A fault may end a run with 3 only where a module aborts: a failed close of an
# object of another class opened as a class, or of the block table or the space's
# record when a wire is appended. The abort message is the transcript's last text.
ABORT_OPERATIONS = {"close"}
# The status text may have spaces: a status with no name of its own (close=-1)
# reads "Error: Unknown error status".
ABORT_MESSAGE = re.compile(
    r"(Failed AcDbObject::close\(\)|\nApp x failed to close "
    r"(Block Table|Model Space Block Record|Mdel Space Block Record)\. Error: \S[^\n]*)$")

# Failures the sweep finds today whose fix belongs to another part of the work:
# (scenario pattern, fault pattern, cause and owner). A run that matches is
# reported, not failed; a matching run that passes is reported so the entry goes.
KNOWN_FAILURES = []
