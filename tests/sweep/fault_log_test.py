#!/usr/bin/env python3
"""--fault-log through cadhost: one line for each fault given, in order, with the
calls it met and the calls it changed, written however the run ends (normally, with
the drawing refused, at a module's abort, stopped at a violation)."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest

ARGS = None
DEMO = "examples/proxsweep_demo.json"
WIRES = "examples/tracelift_demo.json"


def run(drawing, script_text, loads, faults, extra=()):
    with tempfile.TemporaryDirectory(prefix="faultlog") as folder:
        script = os.path.join(folder, "script.txt")
        with open(script, "w") as f:
            f.write(script_text)
        log = os.path.join(folder, "faults.jsonl")
        cmd = [ARGS.cadhost, "--drawing", os.path.join(ARGS.source, drawing), "--script", script,
               "--save", os.path.join(folder, "saved.json"), "--fault-log", log]
        for module in loads:
            cmd += ["--load", module]
        for fault in faults:
            cmd += ["--fault", fault]
        env = dict(os.environ, CADHOST_MODULE_PATH=ARGS.test_modules + ":" + ARGS.modules)
        p = subprocess.run(list(cmd) + list(extra), stdin=subprocess.DEVNULL, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        with open(log) as f:
            lines = f.read().splitlines()
        return p.returncode, [json.loads(line) for line in lines], cmd


def entries(*rows):
    return [{"fault": fault, "met": met, "fired": fired} for fault, met, fired in rows]


class FaultLog(unittest.TestCase):
    def test_each_way_a_run_ends(self):
        cases = [
            # fired; met but past its call number; never met (no such layer); a
            # success status, which counts as fired; a target in another case
            ("a clean run", DEMO, "CLEAN\n", ["proxsweep"],
             ["upgradeOpen#2=5", "acedGetVar#9=-5001", "getAt:NOSUCH=5", "acedGetVar=5100",
              "acdbOpenAcDbObject:walls=0"], (), 0,
             entries(("upgradeOpen#2=5", 14, 1), ("acedGetVar#9=-5001", 1, 0),
                     ("getAt:NOSUCH=5", 0, 0), ("acedGetVar=5100", 1, 1),
                     ("acdbOpenAcDbObject:walls=0", 2, 2))),
            ("the drawing refused on reading", DEMO, "CLEAN\n", ["proxsweep"],
             ["dwgInFields#3=5", "upgradeOpen=5"], (), 1,
             entries(("dwgInFields#3=5", 3, 1), ("upgradeOpen=5", 0, 0))),
            ("a module's abort", WIRES, "TRACELIFT\n\n100\n\n", ["tracelift"],
             ["close:BlockTable#2=5", "getEdge#1000=3002"], (), 3,
             entries(("close:BlockTable#2=5", 2, 1), ("getEdge#1000=3002", 2, 0))),
            ("stopped at a violation", DEMO, "TMLEAVEOPEN\n100\n\n", ["tm_rules"],
             ["acedSSNameX=5100", "acedSSFree=5100", "upgradeOpen=5"], ("--stop-at-violation",), 2,
             entries(("acedSSNameX=5100", 1, 1), ("acedSSFree=5100", 1, 1),
                     ("upgradeOpen=5", 0, 0))),
        ]
        for name, drawing, script, loads, faults, extra, status, want in cases:
            with self.subTest(name):
                got_status, log, cmd = run(drawing, script, loads, faults, extra)
                self.assertEqual(got_status, status, " ".join(cmd))
                self.assertEqual(log, want, " ".join(cmd))


def main():
    global ARGS
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cadhost", required=True)
    ap.add_argument("--modules", required=True)
    ap.add_argument("--test-modules", required=True)
    ap.add_argument("--source", required=True)
    ARGS, rest = ap.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
