#!/usr/bin/env python3
"""Tests of cadbatch's HTML report, opened in a real browser: Debian's chromium,
headless, driven by selenium through chromedriver.

Run one group: test_html.py GROUP (a TestCase name below); the build's folders come
from the environment as for test_batch.py. Where chromium cannot start, the tests
that need it are skipped with a line that says why, and the exit status is 77.
CADBATCH_SCREENSHOT=FILE.png saves a screenshot of the page of the test set.
"""
import html.parser
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_set  # noqa: E402
from test_batch import CADBATCH, cadbatch, read_jsonl, relative_result, run_args  # noqa: E402

SAVED = ("done", "rule broken")
ODD_FOLDER = "set/odd <b>&'\"#%?"  # a path that must be escaped in text and in links


class Browser:
    """One headless chromium for the whole run, started on first use."""
    driver = None
    failure = None

    @classmethod
    def get(cls):
        if cls.driver is None and cls.failure is None:
            try:
                from selenium import webdriver
                from selenium.webdriver.chrome.service import Service
                options = webdriver.ChromeOptions()
                options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
                for arg in ("--headless=new", "--disable-gpu", "--window-size=1400,1000",
                            "--allow-file-access-from-files"):
                    options.add_argument(arg)
                if os.geteuid() == 0:
                    options.add_argument("--no-sandbox")
                options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
                service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
                cls.driver = webdriver.Chrome(service=service, options=options)
            except Exception as e:  # no browser here: say so once
                why = " ".join(str(e).split("Stacktrace:")[0].split())
                cls.failure = "%s: %s" % (type(e).__name__, why)
        if cls.driver is None:
            raise unittest.SkipTest("chromium cannot start: " + cls.failure)
        return cls.driver

    @classmethod
    def quit(cls):
        if cls.driver is not None:
            cls.driver.quit()
            cls.driver = None


def tearDownModule():
    Browser.quit()


class PageParts(html.parser.HTMLParser):
    """The links, sources and scripts of a page's text."""

    def __init__(self):
        super().__init__()
        self.hrefs, self.srcs, self.scripts, self.links = [], [], [], []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "a" and "href" in attrs:
            self.hrefs.append(attrs["href"])
        if "src" in attrs:
            self.srcs.append(attrs["src"])
        if tag == "script":
            self.scripts.append(attrs)
        if tag == "link":
            self.links.append(attrs)


def page_parts(path):
    parts = PageParts()
    with open(path, encoding="utf-8") as f:
        parts.feed(f.read())
    return parts


def local_path(url):
    parsed = urllib.parse.urlparse(url)
    return urllib.parse.unquote(parsed.path) if parsed.scheme == "file" else None


class PageTest(unittest.TestCase):
    def open(self, page):
        driver = Browser.get()
        driver.get_log("browser")  # what an earlier page logged is not this one's
        driver.get("file://" + urllib.parse.quote(os.path.abspath(page)))
        self.assertEqual(driver.execute_script("return document.readyState"), "complete")
        return driver

    def assertNoConsoleErrors(self, driver):
        errors = [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "ERROR")]
        self.assertEqual(errors, [])

    def column(self, driver, index, visible_only=False):
        return driver.execute_script(
            "return Array.from(document.querySelectorAll('#drawings tbody tr'))"
            ".filter(r => !arguments[1] || !r.hidden)"
            ".map(r => r.cells[arguments[0]].getAttribute('data-v') ?? r.cells[arguments[0]]"
            ".textContent)", index, visible_only)

    def click_header(self, driver, name):
        driver.execute_script(
            "Array.from(document.querySelectorAll('#drawings thead button'))"
            ".find(b => b.textContent === arguments[0]).click()", name)

    def click_filter(self, driver, outcome):
        driver.find_element("css selector", '[data-filter="%s"]' % outcome).click()


class HtmlPage(PageTest):
    """The page of a set of every outcome, with pictures, as a user opens it."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="cadbatch_html_")
        cls.manifest = gen_set.generate(cls.dir, 40)  # the fewest that hold every kind
        cls.drawings = cls.manifest["drawings"]
        # A clean drawing again, under a folder whose name holds markup and link syntax.
        source = next(p for p, d in sorted(cls.drawings.items()) if d["kind"] == "clean")
        odd = ODD_FOLDER + "/x.json"
        os.makedirs(os.path.join(cls.dir, ODD_FOLDER))
        shutil.copy(os.path.join(cls.dir, source), os.path.join(cls.dir, odd))
        cls.drawings[odd] = cls.drawings[source]
        os.makedirs(os.path.join(cls.dir, "page"))
        cls.proc = cadbatch(run_args(cls.manifest, "out", "--jobs", "4", "--pictures",
                                     "--report", "r.jsonl", "--html", "page/report.html", "set"),
                            cls.dir, expect=2)
        cls.rows = read_jsonl(os.path.join(cls.dir, "r.jsonl"))
        cls.page = os.path.join(cls.dir, "page", "report.html")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, True)

    def test_the_set_holds_every_outcome(self):
        self.assertEqual({r["outcome"] for r in self.rows},
                         {"done", "refused", "rule broken", "aborted", "crashed", "timed out"})

    def test_pictures_lie_beside_results_and_only_a_saved_drawing_has_an_after(self):
        for row in self.rows:
            base = os.path.join(self.dir, "out", relative_result(row["path"]))
            with self.subTest(path=row["path"], outcome=row["outcome"]):
                self.assertEqual(os.path.exists(base + ".before.svg"), row["before"] is not None)
                self.assertEqual(os.path.exists(base + ".after.svg"), row["outcome"] in SAVED)
                for suffix in (".before.svg", ".after.svg"):
                    if os.path.exists(base + suffix):
                        with open(base + suffix) as f:
                            self.assertTrue(f.read().startswith("<svg "))

    def test_the_page_needs_nothing_beside_it_and_its_links_are_relative(self):
        parts = page_parts(self.page)
        self.assertTrue(all(src.startswith("data:image/svg+xml,") for src in parts.srcs))
        self.assertEqual([s for s in parts.scripts if "src" in s], [])
        self.assertEqual([l for l in parts.links if l.get("rel") == "stylesheet"], [])
        self.assertTrue(parts.hrefs)
        for href in parts.hrefs:
            self.assertFalse(urllib.parse.urlparse(href).scheme, href)
            self.assertFalse(href.startswith("/"), href)

    def test_links_still_lead_to_their_files_when_the_folder_moves(self):
        moved = tempfile.mkdtemp(prefix="cadbatch_html_moved_")
        self.addCleanup(shutil.rmtree, moved, True)
        shutil.copytree(self.dir, os.path.join(moved, "elsewhere"), symlinks=True)
        page = os.path.join(moved, "elsewhere", "page", "report.html")
        hrefs = page_parts(page).hrefs
        for href in hrefs:
            target = urllib.parse.unquote(href)
            self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(page), target)), href)
        # Every row links its transcript and standard error; the saved ones their result.
        self.assertEqual(sum(h.endswith(".stderr") for h in hrefs),
                         len(self.rows) + sum(r["outcome"] != "done" for r in self.rows))
        self.assertIn(urllib.parse.quote("../out/odd <b>&'\"#%?/x.json"), hrefs)

    def test_in_the_browser_counts_sort_filter_and_pictures(self):
        driver = self.open(self.page)
        # The counts at the top are the report's.
        counts = driver.execute_script(
            "return Object.fromEntries(Array.from(document.querySelectorAll('[data-filter]'),"
            " b => [b.dataset.filter, Number(b.querySelector('b').textContent)]))")
        want = {o: sum(r["outcome"] == o for r in self.rows) for o in counts if o}
        want[""] = len(self.rows)
        self.assertEqual(counts, want)
        # The drawings not done come first, with their outcomes.
        failures = driver.execute_script(
            "return Array.from(document.querySelectorAll('#failures tbody tr'),"
            " r => [r.cells[0].textContent, r.cells[1].textContent, r.cells[3].textContent])")
        self.assertEqual(failures, [[r["path"], r["outcome"], r["message"]] for r in self.rows
                                    if r["outcome"] != "done"])
        self.assertTrue(all(message for _, _, message in failures))
        # The proxies table is the summary's.
        proxies = driver.execute_script(
            "return Array.from(document.querySelectorAll('#proxies tbody tr'),"
            " r => Array.from(r.cells, c => c.textContent))")
        summary = self.proc.stdout.split("\napplication ")[1].split("\n")[1:len(proxies) + 1]
        self.assertEqual([[c.strip() for c in line.rsplit(None, 4)] for line in summary],
                         proxies)
        paths = self.column(driver, 0)
        self.assertEqual(paths, [r["path"] for r in self.rows])  # the odd name as it is
        self.assertIn(ODD_FOLDER + "/x.json", paths)
        # Every link the browser resolves is a file that exists.
        for url in driver.execute_script(
                "return Array.from(document.querySelectorAll('a[href]'), a => a.href)"):
            self.assertTrue(os.path.isfile(local_path(url)), url)

        self.click_header(driver, "seconds")
        seconds = [float(v) for v in self.column(driver, 3)]
        self.assertEqual(seconds, sorted(seconds))
        self.click_header(driver, "seconds")
        seconds = [float(v) for v in self.column(driver, 3)]
        self.assertEqual(seconds, sorted(seconds, reverse=True))
        self.click_header(driver, "drawing")
        self.assertEqual(self.column(driver, 0), sorted(paths))

        self.click_filter(driver, "crashed")
        crashed = [r["path"] for r in self.rows if r["outcome"] == "crashed"]
        self.assertEqual(self.column(driver, 0, visible_only=True), crashed)
        self.assertIn("%d of %d" % (len(crashed), len(self.rows)),
                      driver.find_element("id", "shown").text)
        self.click_filter(driver, "crashed")  # again: all of them
        self.assertEqual(len(self.column(driver, 0, visible_only=True)), len(self.rows))

        screenshot = os.environ.get("CADBATCH_SCREENSHOT")
        if screenshot:
            from selenium.webdriver.common.action_chains import ActionChains
            ActionChains(driver).move_to_element(driver.find_element("tag name", "h1")).perform()
            size = driver.get_window_size()
            driver.set_window_size(1400, 1900)
            driver.execute_script("window.scrollTo(0, 0)")
            driver.save_screenshot(screenshot)
            driver.set_window_size(size["width"], size["height"])
        self.assertNoConsoleErrors(driver)

        # A thumbnail opens the whole picture.
        thumbnails = driver.find_elements("css selector", "#drawings td.pic a img")
        self.assertEqual(len(thumbnails),
                         sum(r["before"] is not None for r in self.rows) +
                         sum(r["outcome"] in SAVED for r in self.rows))
        link = thumbnails[0].find_element("xpath", "..")
        target = link.get_attribute("href")
        link.click()
        self.assertEqual(driver.current_url, target)
        self.assertTrue(driver.current_url.endswith(".svg"))
        self.assertEqual(driver.execute_script("return document.documentElement.localName"), "svg")
        self.assertNoConsoleErrors(driver)


def big_report(folder, count, with_pictures):
    """A report of count rows of every outcome, and result, transcript and pictures
    for the first with_pictures rows, written without running cadhost."""
    outcomes = ["done", "refused", "rule broken", "aborted", "crashed", "timed out"]
    exits = {"done": 0, "refused": 1, "rule broken": 2, "aborted": 3, "crashed": -11,
             "timed out": -9}
    picture = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">' \
              '<line x1="0" y1="0" x2="10" y2="10" stroke="black"/></svg>\n'
    rows = []
    for i in range(count):
        outcome = outcomes[i % 7 % 6]
        saved = outcome in SAVED
        result = "out/d%05d.json" % i if saved else ""
        if i < with_pictures:
            result = "out/d%05d.json" % i
            os.makedirs(os.path.join(folder, "out"), exist_ok=True)
            for suffix in ("", ".transcript", ".stderr", ".before.svg", ".after.svg"):
                with open(os.path.join(folder, result + suffix), "w") as f:
                    f.write(picture if suffix.endswith(".svg") else "{}\n")
        rows.append({"path": "set/d%05d.json" % i, "outcome": outcome, "exit": exits[outcome],
                     "seconds": (i * 7919 % 1000) / 100.0,
                     "before": {"ACME": {"entities": i % 5, "objects": 1},
                                "<script>alert(1)</script>": {"entities": 1, "objects": 0}},
                     "after": {} if saved else None, "result": result,
                     "finished": 1.8e9 + i, "message": "" if outcome == "done" else
                     "the <b>reason</b> & more", "signal": "", "shard": ""})
    with open(os.path.join(folder, "big.jsonl"), "w") as f:
        for row in rows:
            f.write(json.dumps(row) + "\n")
    return rows


class BigPage(PageTest):
    """A page of 10 000 rows, from a merged report: it loads, sorts and filters."""
    COUNT = 10000
    WITH_PICTURES = 300

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cadbatch_html_big_")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.rows = big_report(self.dir, self.COUNT, self.WITH_PICTURES)
        # Exit status 2: some merged drawing is not done.
        cadbatch([CADBATCH, "--merge-reports", "all.csv", "big.jsonl", "--html", "all.html"],
                 self.dir, expect=2)
        self.page = os.path.join(self.dir, "all.html")

    def test_pictures_inline_up_to_the_limit_then_linked(self):
        parts = page_parts(self.page)
        self.assertEqual(len(parts.srcs), 2 * 200)  # two pictures for each of 200 drawings
        linked = [h for h in parts.hrefs if h.endswith(".before.svg")]
        self.assertEqual(len(linked), self.WITH_PICTURES)
        self.assertEqual(sum(h.endswith(".transcript") for h in parts.hrefs),
                         self.WITH_PICTURES + sum(r["outcome"] != "done"
                                                  for r in self.rows[:self.WITH_PICTURES]))

    def test_ten_thousand_rows_load_sort_and_filter(self):
        driver = self.open(self.page)
        self.assertEqual(driver.execute_script(
            "return document.querySelectorAll('#drawings tbody tr').length"), self.COUNT)
        # Text from the report is shown, never run as markup.
        self.assertEqual(driver.execute_script(
            "return document.querySelectorAll('main script, td b').length"), 0)
        self.assertIn("<script>alert(1)</script>", driver.find_element("id", "proxies").text)
        self.click_header(driver, "seconds")
        seconds = [float(v) for v in self.column(driver, 3)]
        self.assertEqual(seconds, sorted(seconds))
        self.click_filter(driver, "timed out")
        self.assertEqual(len(self.column(driver, 0, visible_only=True)),
                         sum(r["outcome"] == "timed out" for r in self.rows))
        self.assertNoConsoleErrors(driver)


class HtmlOptions(unittest.TestCase):
    """What the command line refuses, and a page that cannot be written."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="cadbatch_html_opt_")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.manifest = gen_set.generate(self.dir, 10, ("hang", "crash"))

    def test_refused_command_lines(self):
        os.makedirs(os.path.join(self.dir, "two"))
        clean = next(p for p, d in sorted(self.manifest["drawings"].items())
                     if d["kind"] == "clean")
        for name in ("a.json", "a.json.before.svg", "report.html"):
            shutil.copy(os.path.join(self.dir, clean), os.path.join(self.dir, "two", name))
        cases = [
            (["--html", "report.htm", "set"], "an HTML report is FILE.html: report.htm"),
            (["--html", "out/report.html", "two/report.html"],
             "two/report.html would write out/report.html, which the run keeps for itself"),
            (["--pictures", "two/a.json", "two/a.json.before.svg"],
             "two/a.json.before.svg and two/a.json would both write out/a.json.before.svg"),
        ]
        for extra, message in cases:
            with self.subTest(extra=extra):
                proc = cadbatch(run_args(self.manifest, "out", *extra), self.dir, expect=1)
                self.assertIn(message, proc.stderr)
        proc = cadbatch([CADBATCH, "--merge-reports", "m.csv", "r.csv", "--pictures"], self.dir,
                        expect=1)
        self.assertIn("--merge-reports takes its files only", proc.stderr)
        # Without --pictures the two names write nothing in common.
        cadbatch(run_args(self.manifest, "out", "two/a.json", "two/a.json.before.svg"), self.dir,
                 expect=0)

    def test_a_page_that_cannot_be_written_is_named_and_the_reports_are_kept(self):
        proc = cadbatch(run_args(self.manifest, "out", "--report", "r.jsonl", "--html",
                                 "no/such/folder/report.html", "set"), self.dir, expect=1)
        self.assertIn("cadbatch: cannot write HTML report no/such/folder/report.html:",
                      proc.stderr)
        self.assertEqual(len(read_jsonl(os.path.join(self.dir, "r.jsonl"))),
                         len(self.manifest["drawings"]))

    def test_a_refused_drawing_keeps_no_after_picture_that_cadhost_drew(self):
        # A module that does not load: cadhost still runs the script (its commands
        # unknown, passed over), draws and saves, and ends with 1. (The check before
        # the set would refuse the run: the test hook passes it, as when the module's
        # file changes after the check.)
        args = [CADBATCH, "--load", os.path.join(self.dir, "absent.so"), "--script",
                "script.scr", "--lenient-script", "--pictures", "--out", "out", "--report",
                "r.jsonl", "set"]
        proc = subprocess.run(args, cwd=self.dir, env=dict(os.environ,
                                                          CADBATCH_TEST_FAULT="checkBeforeSet=1"),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=600)
        self.assertEqual(proc.returncode, 2, proc.stderr)
        rows = read_jsonl(os.path.join(self.dir, "r.jsonl"))
        self.assertEqual({r["outcome"] for r in rows}, {"refused"})
        for row in rows:
            base = os.path.join(self.dir, "out", relative_result(row["path"]))
            with self.subTest(path=row["path"]):
                self.assertEqual(os.path.exists(base + ".before.svg"), row["before"] is not None)
                self.assertFalse(os.path.exists(base + ".after.svg"))

    def test_a_later_run_leaves_no_picture_of_an_earlier_one(self):
        cadbatch(run_args(self.manifest, "out", "--pictures", "set"), self.dir)
        done = next(p for p, d in sorted(self.manifest["drawings"].items())
                    if d["outcome"] == "done")
        base = os.path.join(self.dir, "out", relative_result(done))
        self.assertTrue(os.path.exists(base + ".after.svg"))
        with open(os.path.join(self.dir, done), "w") as f:
            f.write("{ not a drawing")
        cadbatch(run_args(self.manifest, "out", "--pictures", "set"), self.dir)
        self.assertFalse(os.path.exists(base + ".before.svg"))
        self.assertFalse(os.path.exists(base + ".after.svg"))


if __name__ == "__main__":
    program = unittest.main(exit=False)
    ok = program.result.wasSuccessful()
    if ok and Browser.failure is not None:
        print("SKIPPED: the browser tests did not run: chromium cannot start: " + Browser.failure)
        sys.exit(77)
    sys.exit(0 if ok else 1)
