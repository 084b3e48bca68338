#!/usr/bin/python3
"""cadhost --help names every environment variable that the host and cadhost read:
each getenv("NAME") in host/, cadhost/ and mcadapi/ (the modules read none)."""
import os
import re
import subprocess
import sys

cadhost, root = sys.argv[1], sys.argv[2]
names = set()
for folder in ("host", "cadhost", "mcadapi"):
    for base, _, files in os.walk(os.path.join(root, folder)):
        for name in files:
            if name.endswith((".cc", ".h")):
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    names.update(re.findall(r'getenv\("([A-Z0-9_]+)"\)', f.read()))
names.discard("HOME")
help_text = subprocess.run([cadhost, "--help"], stdout=subprocess.PIPE, check=True,
                           universal_newlines=True).stdout
environment = help_text.split("Environment:", 1)[-1]
missing = sorted(n for n in names if not re.search(r"^\s+%s\b" % n, environment, re.M))
if not names:
    print("found no getenv calls: the scan is broken")
    sys.exit(1)
for n in missing:
    print("cadhost reads %s, but --help's Environment does not name it" % n)
sys.exit(1 if missing else 0)
