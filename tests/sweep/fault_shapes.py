#!/usr/bin/env python3
"""Every operation of cadhost --help-faults accepts exactly the fault shapes its
calls can give, and refuses the others with exit 1 and the reason: =null only where
a call gives a pointer (or an id), =@HANDLE only where it gives an id, =chain:N and
=code:C only for acedSSNameX, a status wherever the call has one to return. A
shape accepted where it cannot apply would silently do nothing.

Also: every operation is swept (scenarios.CLASSES has a row for it)."""

import argparse
import concurrent.futures
import subprocess
import sys

import scenarios

STATUS, NULL, ID, CHAIN, CODE = "status", "null", "id", "chain", "code"

# What each call gives besides a status: a pointer (null), an id (null, @HANDLE).
GIVES = {
    # made objects that the calls return, with no status of their own
    "newAcRxClass": {NULL},
    "newAcRxDictionary": {NULL},
    "acutNewRb": {NULL},
    # ids
    "ownerId": {NULL, ID},
    "layerId": {NULL, ID},
    "blockTableRecord": {NULL, ID},
    # lookups that give an id, and fail with a status
    "getAt": {STATUS, NULL, ID},
    "acdbGetObjectId": {STATUS, NULL, ID},
    # the wire of an edge, or a status
    "subentPtr": {STATUS, NULL},
    # the selection information chain
    "acedSSNameX": {STATUS, CHAIN, CODE},
    # mcadapi calls that hand out a key, an array, an entity or a name
    "amiGetMasterCompDef": {STATUS, NULL},
    "amiGetCompDefChildren": {STATUS, NULL},
    "amiGetCompDef": {STATUS, NULL},
    "amiGetBrepFromKey": {STATUS, NULL},
    "amiGetCompChildren": {STATUS, NULL},
    "amiGetCompName": {STATUS, NULL},
}

SAMPLES = {STATUS: "5", NULL: "null", ID: "@20", CHAIN: "chain:2", CODE: "code:1"}


def operations(cadhost):
    out = subprocess.run([cadhost, "--help-faults"], check=True, stdout=subprocess.PIPE).stdout
    return [line.split()[0] for line in out.decode().splitlines() if line.strip()]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cadhost", required=True)
    ap.add_argument("--jobs", type=int, default=2)
    args = ap.parse_args()
    failures = []
    ops = operations(args.cadhost)

    def check(op, shape):
        text = "%s=%s" % (op, SAMPLES[shape])
        p = subprocess.run([args.cadhost, "--script", "/dev/null", "--fault", text],
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        err = p.stderr.decode("utf-8", "replace").strip()
        if shape in GIVES.get(op, {STATUS}):
            if p.returncode != 0 or err:
                return "--fault %s refused (exit %d): %s" % (text, p.returncode, err)
        else:
            want = 'cadhost: bad fault "%s": %s takes ' % (text, op)
            if p.returncode != 1 or not err.startswith(want):
                return "--fault %s: exit %d, %r; wanted exit 1 and %r..." % (
                    text, p.returncode, err, want)
        return None

    for op in ops:
        if op not in scenarios.CLASSES:
            failures.append("%s: no classes in scenarios.CLASSES, so the sweep skips it" % op)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        pairs = [(op, shape) for op in ops for shape in SAMPLES]
        failures += [f for f in pool.map(lambda p: check(*p), pairs) if f]
    for op in scenarios.CLASSES:
        if op not in ops:
            failures.append("%s is swept but cadhost --help-faults does not list it" % op)
    for f in failures:
        print(f)
    print("%d operations, %d shapes each: %d failures" % (len(ops), len(SAMPLES), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
