#!/usr/bin/python3
"""CMakePresets.json builds what the scripts build: for each build.sh line of
scripts/test.sh and scripts/demo.sh, the configure preset of the same folder sets the
same cache variables, and the sanitizer test preset has the environment that
test.sh exports for its ctest run."""
import json
import os
import re
import shlex
import sys

root = sys.argv[1]


def script_lines(name):
    """The script's logical lines, continuation lines joined."""
    with open(os.path.join(root, "scripts", name), encoding="utf-8") as f:
        return f.read().replace("\\\n", " ").splitlines()


def main():
    with open(os.path.join(root, "CMakePresets.json"), encoding="utf-8") as f:
        presets = json.load(f)
    by_folder = {p["binaryDir"].replace("${sourceDir}/", ""): p
                 for p in presets["configurePresets"]}
    failures = []
    builds = 0
    for script in ("test.sh", "demo.sh"):
        for line in script_lines(script):
            m = re.search(r'build\.sh"?\s+"\$root/([^"]+)"(.*)', line)
            if not m:
                continue
            builds += 1
            folder, rest = m.group(1), shlex.split(m.group(2).split(" -- ")[0])
            wanted = dict(a[2:].split("=", 1) for a in rest if a.startswith("-D"))
            preset = by_folder.get(folder)
            if preset is None:
                failures.append("%s builds %s/, which no configure preset builds" % (script, folder))
            elif preset.get("cacheVariables", {}) != wanted:
                failures.append("%s: %s/ is configured with %s, its preset %r with %s"
                                % (script, folder, wanted, preset["name"],
                                   preset.get("cacheVariables")))
    if builds < 3:
        failures.append("found %d build.sh lines in the scripts, expected 3" % builds)

    exported = {}
    for line in script_lines("test.sh"):
        m = re.match(r"\s*export\s+(\w+)=(\S+)", line)
        if m:
            exported[m.group(1)] = m.group(2)
    sanitize = [p for p in presets["testPresets"]
                if by_folder.get("build-san", {}).get("name") == p["configurePreset"]]
    if not sanitize:
        failures.append("no test preset runs the sanitizer build")
    for p in sanitize:
        if p.get("environment", {}) != exported:
            failures.append("test.sh exports %s, the test preset %r sets %s"
                            % (exported, p["name"], p.get("environment")))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
