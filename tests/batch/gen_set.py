#!/usr/bin/env python3
"""Writes a set of small drawings of several kinds for the batch run's tests, and a
manifest of what the run must report for each.

gen_set.py DIR [COUNT] writes DIR/set/... and DIR/manifest.json. The kinds:

  clean     proxies of several applications, all of which "CLEAN" replaces
  plain     no proxy at all
  leftover  also a proxy object inside an extension dictionary, which "CLEAN"
            does not reach: it is still there after the run
  owned     also an object of the cleaner's own class, no proxy while the
            cleaner is loaded (a proxy of "UTILS" when it is not)
  refused   a file cadhost refuses (not JSON, a missing layer, a handle twice)
  abort     a proxy entity on a locked layer with the handles AB00/AB01 that the
            run's faults target: the cleaner aborts the host
  rule      an entity with the handle 7E00, which the run's script leaves open
  crash     TMTROUBLE 1: the test module crashes the host
  hang      TMTROUBLE 2: the test module hangs until the time limit

The same COUNT always gives the same files.
"""
import json
import os
import random
import sys

APPLICATIONS = ["ACME", "ArchWall 4.2", "Tricky, \"quoted\" app"]
ABORT_FAULTS = ["layerId:AB01=@AB00", "close:AB00=5"]
RULE_HANDLE = "7E00"
SCRIPT = "CLEAN\nTMLEAVEOPEN\n%s\n\nTMTROUBLE\n" % RULE_HANDLE

# Kinds in the proportions of a set of 200; the rest of a bigger set is "clean".
MIX = [("clean", 90), ("plain", 30), ("leftover", 15), ("owned", 15), ("refused", 20),
       ("abort", 12), ("rule", 10), ("crash", 5), ("hang", 3)]
OUTCOME = {"clean": "done", "plain": "done", "leftover": "done", "owned": "done",
           "refused": "refused", "abort": "aborted", "rule": "rule broken",
           "crash": "crashed", "hang": "timed out"}


class Drawing:
    def __init__(self, rng):
        self.rng = rng
        self.handle = 0x100
        self.entities = []
        self.entries = {}
        self.sysvars = {}
        self.layers = [{"name": "0"}]
        self.before = {}

    def next_handle(self):
        self.handle += 1
        return "%X" % self.handle

    def count(self, app, what):
        counts = self.before.setdefault(app, {"entities": 0, "objects": 0})
        counts[what] += 1

    def proxy_entity(self, app, **extra):
        x = round(self.rng.uniform(0, 100), 2)
        ent = {"type": "proxyEntity", "handle": extra.pop("handle", None) or self.next_handle(),
               "application": app,
               "graphics": [{"type": "line", "start": [x, 0, 0], "end": [x + 1, 1, 0]}]}
        ent.update(extra)
        self.entities.append(ent)
        self.count(app, "entities")

    def proxy_object(self, app, entries=None):
        obj = {"type": "proxyObject", "handle": self.next_handle(), "application": app}
        (self.entries if entries is None else entries)["P" + obj["handle"]] = obj
        self.count(app, "objects")

    def proxies(self):
        for _ in range(self.rng.randint(1, 4)):
            self.proxy_entity(self.rng.choice(APPLICATIONS))
        nested = {}
        for _ in range(self.rng.randint(1, 4)):
            self.proxy_object(self.rng.choice(APPLICATIONS),
                              nested if self.rng.random() < 0.3 else None)
        if nested:
            self.entries["NESTED"] = {"type": "dictionary", "handle": self.next_handle(),
                                      "entries": nested}

    def line(self, handle=None):
        self.entities.append({"type": "line", "handle": handle or self.next_handle(),
                              "start": [0, 0, 0], "end": [1, 1, 0]})

    def document(self):
        doc = {"layers": self.layers,
               "blocks": [{"name": "*Model_Space", "entities": self.entities}],
               "namedObjects": {"entries": self.entries}}
        if self.sysvars:
            doc["sysvars"] = self.sysvars
        return doc


def make(kind, i, rng):
    """The drawing's text and what the run reports: before and after (None: no count)."""
    d = Drawing(rng)
    d.line()
    if kind == "refused":
        flavour = i % 3
        if flavour == 0:
            return "{\"blocks\": [", None, None
        if flavour == 1:
            d.entities.append({"type": "line", "layer": "NO SUCH LAYER",
                               "start": [0, 0, 0], "end": [1, 0, 0]})
        else:
            d.line(handle="150")
            d.line(handle="150")
        return json.dumps(d.document(), indent=1), None, None
    if kind != "plain":
        d.proxies()
    if kind == "leftover":
        holder = {"type": "xrecord", "handle": d.next_handle(), "data": [[1, "holder"]],
                  "extensionDictionary": {"type": "dictionary", "handle": d.next_handle(),
                                          "entries": {}}}
        ext = holder["extensionDictionary"]["entries"]
        obj = {"type": "proxyObject", "handle": d.next_handle(), "application": "ACME"}
        ext["INNER"] = obj
        d.count("ACME", "objects")
        d.entries["HOLDER"] = holder
    if kind == "owned":
        d.entries["MINE"] = {"type": "object", "class": "TzCleanedProxy",
                             "application": "UTILS", "handle": d.next_handle()}
    if kind == "abort":
        d.layers.append({"name": "LOCKED", "locked": True})
        d.line(handle="AB00")
        d.proxy_entity("ACME", handle="AB01", layer="LOCKED")
    if kind == "rule":
        d.line(handle=RULE_HANDLE)
    if kind == "crash":
        d.sysvars["TMTROUBLE"] = 1
    if kind == "hang":
        d.sysvars["TMTROUBLE"] = 2
    before = d.before
    after = {"done": {}, "rule broken": {}}.get(OUTCOME[kind])
    if kind == "leftover":
        after = {"ACME": {"entities": 0, "objects": 1}}
    return json.dumps(d.document(), indent=1), before, after


def kinds_for(count):
    scale = count / 200.0
    kinds = []
    for kind, share in MIX:
        kinds += [kind] * max(1, int(round(share * scale)))
    kinds += ["clean"] * max(0, count - len(kinds))
    return kinds[:count] if len(kinds) > count else kinds


def generate(root, count=200, leave_out=()):
    """leave_out: kinds to replace by "clean" (a set without drawings that hang)."""
    rng = random.Random(count)
    kinds = ["clean" if k in leave_out else k for k in kinds_for(count)]
    rng.shuffle(kinds)
    manifest = {"script": SCRIPT, "faults": ABORT_FAULTS, "drawings": {}}
    folders = ["set/projA", "set/projB", "set/projB/sub", "set/projC/deep/er"]
    for i, kind in enumerate(kinds):
        folder = folders[i % len(folders)]
        name = "%s/d%03d_%s.json" % (folder, i, kind)
        text, before, after = make(kind, i, rng)
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        with open(os.path.join(root, name), "w") as f:
            f.write(text)
        manifest["drawings"][name] = {"kind": kind, "outcome": OUTCOME[kind],
                                      "before": before, "after": after}
    # Files the search must pass over.
    with open(os.path.join(root, "set/projA/notes.txt"), "w") as f:
        f.write("not a drawing\n")
    with open(os.path.join(root, "set/projA/backup.json.bak"), "w") as f:
        f.write("{}")
    with open(os.path.join(root, "script.scr"), "w") as f:
        f.write(SCRIPT)
    with open(os.path.join(root, "manifest.json"), "w") as f:
        json.dump(manifest, f, indent=1)
    return manifest


if __name__ == "__main__":
    generate(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 200)
