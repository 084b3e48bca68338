# The host's older rules, each broken by one command of misuse_rules.
CASES = [
    {"name": "an object left open", "script": "MURLEFTOPEN\n", "status": 2,
     "err": r"contract violation: MURLEFTOPEN: AcDbLine \w+: still open when the command returned"},
    {"name": "an object neither added nor deleted", "script": "MURNEVERADDED\n", "status": 2,
     "err": r"contract violation: MURNEVERADDED: new AcDbLine: neither added to the drawing nor deleted"},
    {"name": "a read after close", "script": "MURREADAFTERCLOSE\n", "status": 2,
     "err": r"colorIndex: AcDbLine \w+: read of an object that is not open"},
    {"name": "a write to an object open for read", "script": "MURWRITEREADOPEN\n", "status": 2,
     "err": r"setColorIndex: AcDbLine \w+: write to an object open for read; refused"},
]
