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
CASES += [
    {"name": "a handed-out object never deleted", "script": "MURHANDEDOUT\n", "status": 2,
     "err": r"contract violation: MURHANDEDOUT: AcDbLine \w+ \(handed out\): handed out of the drawing and not deleted"},
    # The module's own call through a deleted object is undefined behaviour in the
    # module, which the sanitizer build reports in the module's frame; the host's
    # answer is seen in the normal build.
    {"name": "a write to a deleted object", "script": "MURDELETED\n", "status": 2,
     "err": r"setColorIndex: .*write to an object already deleted; refused, nothing changed",
     "sanitizer": "skip"},
    {"name": "a second close", "script": "MURSECONDCLOSE\n", "status": 2,
     "err": r"close: AcDbLine \w+: close of an object that is not open"},
    {"name": "an iterator never given back", "script": "MURITERATOR\n", "status": 2,
     "err": r"contract violation: MURITERATOR: .*iterator.*not given back when the command returned"},
    {"name": "a result buffer freed with free", "script": "MURRESBUFFREE\n", "status": 2,
     "err": r"free: resbuf of type 5003: given back with free; a resbuf goes back with acutRelRb"},
    {"name": "commands left registered at unload", "script": "MURSTAY\n", "status": 2,
     "err": r"unload: command MURLEFTOPEN of group MISUSE_RULES: still registered when the module was unloaded; dropped"},
]
