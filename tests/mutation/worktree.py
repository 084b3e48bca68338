"""One slot of the mutation run: a detached git worktree at the revision under test,
its normal build folder and, when a memory slip needs it, its sanitizer build folder.
The developer's own tree is never touched."""
import os
import pathlib
import subprocess

NORMAL = ["-DCMAKE_BUILD_TYPE=RelWithDebInfo"]
SANITIZER = ["-DCMAKE_CXX_COMPILER=clang++", "-DCMAKE_BUILD_TYPE=Debug",
             "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1", "-DHOST_SANITIZE=ON"]
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1:halt_on_error=1",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    "LSAN_OPTIONS": "exitcode=23",
}


def run(args, log=None, cwd=None, env=None, timeout=None):
    """Runs a command, its output appended to the log file (or captured). Returns
    (exit status, captured output or '')."""
    full_env = dict(os.environ, **(env or {}))
    if log is None:
        p = subprocess.run(args, cwd=cwd, env=full_env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True, timeout=timeout)
        return p.returncode, p.stdout
    with open(log, "a") as f:
        f.write("$ " + " ".join(map(str, args)) + "\n")
        f.flush()
        p = subprocess.run(args, cwd=cwd, env=full_env, stdout=f, stderr=subprocess.STDOUT,
                           timeout=timeout)
    return p.returncode, ""


class Slot:
    def __init__(self, repo, out, index, threads):
        self.repo = pathlib.Path(repo)
        self.index = index
        self.threads = threads
        self.tree = pathlib.Path(out) / f"tree-{index}"
        self.log = pathlib.Path(out) / f"slot-{index}.log"
        self.builds = {"normal": pathlib.Path(out) / f"build-{index}",
                       "sanitizer": pathlib.Path(out) / f"build-san-{index}"}

    def prepare(self, commit):
        """The worktree at the commit, detached and clean. Returns an error or None."""
        if not (self.tree / ".git").exists():
            run(["git", "-C", self.repo, "worktree", "prune"])
            status, out = run(["git", "-C", self.repo, "worktree", "add", "--detach",
                               "--force", self.tree, commit])
            if status:
                return f"cannot make the worktree {self.tree}: {out.strip()}"
        for args in (["checkout", "--quiet", "--force", "--detach", commit],
                     ["clean", "-fdq"]):
            status, out = run(["git", "-C", self.tree] + args)
            if status:
                return f"git {args[0]} in {self.tree} failed: {out.strip()}"
        return None

    def build(self, kind):
        """Configures (once) and builds the folder of the kind, incrementally. Returns
        True when the build succeeded."""
        folder = self.builds[kind]
        options = NORMAL if kind == "normal" else SANITIZER
        if not (folder / "CMakeCache.txt").exists():
            status, _ = run(["cmake", "-S", self.tree, "-B", folder, "-G", "Ninja"] + options,
                            log=self.log)
            if status:
                return False
        status, _ = run(["cmake", "--build", folder, "-j", str(self.threads)], log=self.log)
        return status == 0

    def ctest(self, kind, label_regex, exclude, timeout, stop_on_failure):
        """Runs the tests of the labels (never the fuzz runs), leaving out the excluded
        names. Returns (names that failed, names that ran)."""
        folder = self.builds[kind]
        failed_log = folder / "Testing" / "Temporary" / "LastTestsFailed.log"
        failed_log.unlink(missing_ok=True)
        args = ["ctest", "--test-dir", folder, "-j", str(self.threads), "-L", label_regex,
                "-LE", "^fuzz$", "--timeout", str(timeout), "--no-tests=ignore"]
        if exclude:
            args += ["-E", "^(" + "|".join(map(escape, sorted(exclude))) + ")$"]
        if stop_on_failure:
            args.append("--stop-on-failure")
        env = SANITIZER_ENV if kind == "sanitizer" else None
        _, out = run(args, env=env)
        with open(self.log, "a") as f:
            f.write("$ " + " ".join(map(str, args)) + "\n" + out)
        ran = set()
        for line in out.splitlines():
            # "  12/650 Test  #12: name ......   Passed    0.05 sec"
            parts = line.split()
            if len(parts) > 3 and parts[1] == "Test" and parts[2].startswith("#"):
                ran.add(parts[3])
        failed = set()
        if failed_log.exists():
            for line in failed_log.read_text().splitlines():
                failed.add(line.split(":", 1)[1] if ":" in line else line)
        return failed, ran

    def apply(self, slip):
        """Writes the slip into its file. Returns an error or None."""
        path = self.tree / slip["file"]
        try:
            text = path.read_text(encoding="utf-8")
        except (OSError, UnicodeDecodeError) as e:
            return f"cannot read {slip['file']}: {e}"
        count = text.count(slip["original"])
        if count != 1:
            return f"the original occurs {count} times in {slip['file']}"
        path.write_text(text.replace(slip["original"], slip["replacement"]), encoding="utf-8")
        return None

    def revert(self, slip):
        """Puts the file back and checks the worktree is clean. Returns an error or None."""
        run(["git", "-C", self.tree, "checkout", "--", slip["file"]])
        status, out = run(["git", "-C", self.tree, "status", "--porcelain",
                           "--untracked-files=no"])
        if status or out.strip():
            return f"the worktree {self.tree} is not clean after reverting: {out.strip()}"
        return None

    def remove(self):
        run(["git", "-C", self.repo, "worktree", "remove", "--force", self.tree])
        for folder in self.builds.values():
            run(["rm", "-rf", folder])


def escape(name):
    """A test name as a literal in ctest's regular expressions."""
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in name)
