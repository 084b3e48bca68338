#!/usr/bin/env python3
"""The mutation run: applies each slip of the catalogue alone to a worktree of its own,
rebuilds incrementally, runs the tests that can see the slip's file, and records whether
a test that passes on the unmutated tree now fails (killed) or none does (survived).

    tests/mutation/mutate.py [--only ID...] [--area A...] [--jobs N] [--resume]
                             [--out DIR] [--rev REV] [--clean]

Results go to DIR/results.tsv (one row a slip, written as it goes; --resume skips
the ids already there) and DIR/results.md (per area, then the survivors)."""
import argparse
import concurrent.futures
import json
import pathlib
import queue
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import catalogue  # noqa: E402
import report  # noqa: E402
from worktree import Slot, run  # noqa: E402

KILLERS_KEPT = 3


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--only", nargs="+", metavar="ID", help="run these slips only")
    p.add_argument("--area", nargs="+", metavar="A", choices=sorted(catalogue.AREA_LABELS),
                   help="run the slips of these areas only")
    p.add_argument("--jobs", type=int, default=1, help="slips run at once (a worktree each)")
    p.add_argument("--threads", type=int, default=2,
                   help="build and ctest jobs within each slot (default 2)")
    p.add_argument("--resume", action="store_true",
                   help="keep DIR/results.tsv and skip the slips already in it")
    p.add_argument("--out", help="the run's folder (default build-mutation/ in the repository)")
    p.add_argument("--rev", default="HEAD", help="the commit to mutate (default HEAD)")
    p.add_argument("--timeout", type=int, default=600, help="seconds a test may take")
    p.add_argument("--clean", action="store_true",
                   help="remove the worktrees and build folders at the end")
    return p.parse_args(argv)


def main(argv):
    args = parse_args(argv)
    repo = pathlib.Path(__file__).resolve().parents[2]
    status, commit = run(["git", "-C", repo, "rev-parse", "--verify", args.rev + "^{commit}"])
    if status:
        print(f"mutate: no commit {args.rev!r} in {repo}", file=sys.stderr)
        return 2
    commit = commit.strip()
    out = pathlib.Path(args.out or repo / "build-mutation").resolve()
    out.mkdir(parents=True, exist_ok=True)
    slots = [Slot(repo, out, i, max(1, args.threads)) for i in range(max(1, args.jobs))]

    # The catalogue is read from the commit under test, as its code is.
    error = slots[0].prepare(commit)
    if error:
        print(f"mutate: {error}", file=sys.stderr)
        return 2
    slips, problems = catalogue.load(slots[0].tree / "tests" / "mutation" / "catalogue")
    selected = [s for s in slips if (not args.only or s.get("id") in args.only)
                and (not args.area or s.get("area") in args.area)]
    # Only a problem of a selected slip stops the run.
    problems += catalogue.check(selected, slots[0].tree)
    if problems:
        print("mutate: the catalogue at %s has problems:\n  %s" % (commit[:12], "\n  ".join(problems)),
              file=sys.stderr)
        return 2
    unknown = set(args.only or []) - {s["id"] for s in slips}
    if unknown:
        print("mutate: no slip " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2

    tsv = out / "results.tsv"
    done = report.read_tsv(tsv) if args.resume else {}
    if not args.resume:
        report.start_tsv(tsv)
    todo = [s for s in selected if s["id"] not in done]
    print(f"mutate: {len(selected)} slips selected, {len(todo)} to run, at {commit[:12]},"
          f" in {out}")
    stop = threading.Event()
    writer = threading.Lock()

    def record(row):
        row["commit"] = commit
        with writer:
            report.append_tsv(tsv, row)
            done[row["id"]] = row
            print(f"  {row['id']}: {row['status']}"
                  + (f" by {row['killers']}" if row["killers"] else "")
                  + (f" ({row['note']})" if row["note"] else "") + f" [{row['seconds']} s]",
                  flush=True)

    try:
        for slip in [s for s in todo if "equivalent" in s]:
            record(row_of(slip, "equivalent", note=slip["equivalent"]))
        runnable = [s for s in todo if "equivalent" not in s]
        if runnable:
            kinds = ["normal"] + (["sanitizer"] if any(s["memory"] for s in runnable) else [])
            error = set_up(slots, commit, kinds, out, runnable)
            if error:
                print(f"mutate: {error}", file=sys.stderr)
                return 1
            baselines = {kind: load_baselines(out, commit, kind) for kind in kinds}
            free = queue.Queue()
            for slot in slots:
                free.put(slot)

            def task(slip):
                slot = free.get()
                try:
                    if stop.is_set():
                        return
                    row = run_slip(slot, slip, baselines, args.timeout, stop)
                    if row and not stop.is_set():
                        record(row)
                finally:
                    free.put(slot)

            with concurrent.futures.ThreadPoolExecutor(len(slots)) as pool:
                futures = [pool.submit(task, s) for s in runnable]
                try:
                    for f in concurrent.futures.as_completed(futures):
                        f.result()
                except BaseException as e:
                    # Nothing new starts; the slips under way end and are reverted.
                    stop.set()
                    for f in futures:
                        f.cancel()
                    if isinstance(e, KeyboardInterrupt):
                        print("mutate: interrupted; the slips under way are reverted",
                              file=sys.stderr)
                    raise
    except KeyboardInterrupt:
        return 130
    except RuntimeError as e:
        print(f"mutate: {e}", file=sys.stderr)
        return 1
    finally:
        report.write_markdown(out / "results.md", slips, done, commit)
        if args.clean and not stop.is_set():
            for slot in slots:
                slot.remove()
    print(f"mutate: results in {out / 'results.md'}")
    return 0


def set_up(slots, commit, kinds, out, runnable):
    """Prepares and builds every slot (in parallel), then records the baseline: which
    of the selected areas' tests pass on the unmutated tree."""
    def prepare(slot):
        error = slot.prepare(commit)
        if error:
            return error
        for kind in kinds:
            if not slot.build(kind):
                return f"the unmutated {kind} build fails: see {slot.log}"
        return None

    with concurrent.futures.ThreadPoolExecutor(len(slots)) as pool:
        errors = [e for e in pool.map(prepare, slots) if e]
    if errors:
        return errors[0]
    areas = sorted({s["area"] for s in runnable})
    regex = "^(" + "|".join(sorted({l for a in areas for l in catalogue.AREA_LABELS[a]})) + ")$"
    for kind in kinds:
        runs = load_baselines(out, commit, kind)
        if regex in runs:
            continue
        print(f"mutate: baseline of the {kind} build ({regex})", flush=True)
        wide = Slot(slots[0].repo, out, 0, sum(s.threads for s in slots))
        failed, ran = wide.ctest(kind, regex, set(), 1800, stop_on_failure=False)
        if not ran:
            return f"the baseline ran no tests: see {wide.log}"
        if failed:
            print(f"mutate: {len(failed)} tests fail unmutated and cannot kill: "
                  + ", ".join(sorted(failed)[:10]), file=sys.stderr)
        runs[regex] = sorted(failed)
        (out / f"baseline-{kind}.json").write_text(json.dumps({"commit": commit, "runs": runs}))
    return None


def load_baselines(out, commit, kind):
    """The baseline runs of the kind at the commit: the tests failing unmutated, by the
    label regex of the selection that ran."""
    try:
        data = json.loads((out / f"baseline-{kind}.json").read_text())
    except (OSError, ValueError):
        return {}
    return data.get("runs", {}) if data.get("commit") == commit else {}


def failing_at_baseline(baselines, kind, area):
    """The tests of the area that fail unmutated: those of every baseline run whose
    selection covers the area's labels."""
    wanted = set(catalogue.AREA_LABELS[area])
    failing = set()
    for regex, names in baselines[kind].items():
        if wanted <= set(regex[2:-2].split("|")):
            failing.update(names)
    return failing


def run_slip(slot, slip, baselines, timeout, stop):
    """Applies, builds, tests and reverts one slip. Returns its row, or None when the run
    was interrupted."""
    start = time.monotonic()
    regex = catalogue.label_regex(slip["area"])
    error = slot.apply(slip)
    if error:
        return row_of(slip, "stale", start, note=error)
    try:
        status, killers, note = "survived", [], ""
        for kind in ["normal"] + (["sanitizer"] if slip["memory"] else []):
            if not slot.build(kind):
                status, note = "broken", f"the {kind} build fails: see {slot.log}"
                break
            failing = failing_at_baseline(baselines, kind, slip["area"])
            failed, _ = slot.ctest(kind, regex, failing, timeout, stop_on_failure=True)
            if stop.is_set():
                return None
            if failed - failing:
                status, killers = "killed", sorted(failed - failing)[:KILLERS_KEPT]
                if kind == "sanitizer":
                    killers = [k + " (sanitizer)" for k in killers]
                break
    finally:
        error = slot.revert(slip)
    if error:
        raise RuntimeError(error)
    return row_of(slip, status, start, killers=killers, note=note)


def row_of(slip, status, start=None, killers=(), note=""):
    seconds = round(time.monotonic() - start) if start is not None else 0
    return {"id": slip["id"], "area": slip["area"], "status": status, "file": slip["file"],
            "seconds": str(seconds), "killers": ",".join(killers), "note": note}


if __name__ == "__main__":
    # Ctrl-C and a plain kill stop the run alike, also one started in the background
    # of a script, which starts with SIGINT ignored: nothing new starts, the slips
    # under way end and are reverted.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    try:
        sys.exit(main(sys.argv[1:]))
    except subprocess.SubprocessError as e:
        print(f"mutate: {e}", file=sys.stderr)
        sys.exit(1)
