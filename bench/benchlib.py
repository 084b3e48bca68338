"""What the benchmark scripts share: the generators' compact JSON and command line,
the cached drawings, one timed cadhost run, its command line, and callgrind's count
of the instructions inside one function."""
import json
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import time

TIME = "/usr/bin/time"


def dump(value):
    """One JSON value, compact, as the generators write them."""
    return json.dumps(value, separators=(",", ":"))


def generator_main(name, least, write_drawing):
    """A generator's command line, NAME N OUT: writes the drawing of N beside OUT
    and renames it into place."""
    if len(sys.argv) != 3:
        sys.stderr.write("usage: %s N OUT\n" % name)
        return 1
    n = int(sys.argv[1])
    if n < least:
        sys.stderr.write("N must be at least %d\n" % least)
        return 1
    out_path = sys.argv[2]
    tmp = out_path + ".tmp"
    with open(tmp, "w") as out:
        write_drawing(n, out)
    os.replace(tmp, out_path)
    return 0


def drawing_for(generator, stem, n, cache):
    """The cached drawing of size n, made again when the generator changed."""
    path = os.path.join(cache, "%s_%d.json" % (stem, n))
    if (not os.path.exists(path)
            or os.path.getmtime(path) < os.path.getmtime(generator)):
        t0 = time.perf_counter()
        subprocess.run([sys.executable, generator, str(n), path], check=True)
        print("generated %s (%.1f MB) in %.1f s" % (
            path, os.path.getsize(path) / 1e6, time.perf_counter() - t0), flush=True)
    return path


def best_of(label, cmd, times, timeout, note_of, measure, combine, wrap=()):
    """Runs cmd up to times times and gives (best, failed, timed out).

    A run fails when its status is not 0, it wrote to standard error, or note_of
    (its standard output) gives a note; each failure is printed under label. Each
    run's figures come from measure(wall, cpu, peak KB, stdout), and combine(best,
    run) keeps the better. A run that times out ends it with no figures.
    """
    best, failed = None, False
    for _ in range(times):
        code, wall, cpu, kb, out, err = run_one(cmd, timeout, wrap)
        if code is None:
            print("%s: timed out after %.0f s" % (label, timeout), flush=True)
            return None, failed, True
        note = note_of(out)
        if code != 0 or err.strip() or note:
            failed = True
            print("%s: exit %d %s\n%s" % (label, code, note, err[-2000:]), flush=True)
        run = measure(wall, cpu, kb, out)
        best = run if best is None else combine(best, run)
    return best, failed, False


def run_one(cmd, timeout, wrap=()):
    """Runs cmd; gives (status, wall seconds, cpu seconds, peak KB, stdout, stderr).

    Peak memory comes from /usr/bin/time when it is there: the usage that wait4
    reports for a child forked from this script starts from this script's own size.
    wrap goes in front of cmd, inside the timing (a counter such as perf stat).
    A run that times out gives the status None.
    """
    cmd = list(wrap) + list(cmd)
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
            tempfile.NamedTemporaryFile(mode="r") as usage_file:
        timed = os.access(TIME, os.X_OK)
        if timed:
            cmd = [TIME, "-q", "-f", "%U %S %M", "-o", usage_file.name] + cmd
        t0 = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=out, stderr=err, start_new_session=True)
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            return (None, time.perf_counter() - t0, 0.0, 0, "", "")
        wall = time.perf_counter() - t0
        if timed:
            fields = usage_file.read().split()
            cpu, kb = float(fields[-3]) + float(fields[-2]), int(fields[-1])
        else:
            usage = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu, kb = usage.ru_utime + usage.ru_stime, usage.ru_maxrss
        out.seek(0)
        err.seek(0)
        return (proc.returncode, wall, cpu, kb,
                out.read().decode(errors="replace"), err.read().decode(errors="replace"))


def cadhost_command(bin_dir, drawing, case, script, save):
    """The command line of one case: case.modules loaded, case.sets set, case.save
    saying whether the drawing is saved to save."""
    cmd = [os.path.join(bin_dir, "cadhost"), "--drawing", drawing]
    for m in case.modules:
        cmd += ["--load", os.path.join(bin_dir, "..", "modules", m + ".so")]
    for var, value in case.sets.items():
        cmd += ["--set", "%s=%s" % (var, value)]
    cmd += ["--script", script]
    if case.save:
        cmd += ["--save", save]
    return cmd


def callgrind_instructions(cmd, function):
    """The instructions spent inside function (a callgrind pattern) during cmd: a
    measure of growth that the machine's load and its caches do not blur."""
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
           "--toggle-collect=*%s*" % function] + cmd
    res = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    m = re.search(r"Collected : (\d+)", res.stderr)
    return int(m.group(1)) if m else None
