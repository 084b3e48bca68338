"""The mutation run's results: results.tsv, one row a slip written as it finishes (a
later run with --resume skips its ids), and results.md made from it."""
import datetime

COLUMNS = ["id", "area", "status", "file", "seconds", "killers", "note", "commit"]
STATUSES = ["killed", "survived", "equivalent", "broken", "stale"]


def start_tsv(path):
    path.write_text("\t".join(COLUMNS) + "\n")


def append_tsv(path, row):
    clean = [str(row[c]).replace("\t", " ").replace("\n", " ") for c in COLUMNS]
    if not path.exists():
        start_tsv(path)
    with open(path, "a") as f:
        f.write("\t".join(clean) + "\n")
        f.flush()


def read_tsv(path):
    """The rows by id; a torn last line (an interrupted write) is left out, and the
    last row of an id wins."""
    rows = {}
    try:
        lines = path.read_text().splitlines()
    except OSError:
        return rows
    for line in lines[1:]:
        cells = line.split("\t")
        if len(cells) == len(COLUMNS) and cells[2] in STATUSES:
            rows[cells[0]] = dict(zip(COLUMNS, cells))
    return rows


def write_markdown(path, slips, rows, commit):
    """Per area: slips, killed, survived, equivalent, broken and the rate
    killed / (slips - equivalent); then each survivor with its file and why."""
    why = {s["id"]: s for s in slips}
    areas = sorted({r["area"] for r in rows.values()})
    # A resumed run may hold rows of earlier commits: the heading names each.
    commits = sorted({r["commit"][:12] for r in rows.values()} | {commit[:12]})
    lines = [f"# Mutation run at {', '.join(commits)}, {datetime.date.today().isoformat()}", "",
             "| area | slips | killed | survived | equivalent | broken | rate | s/slip |",
             "|---|---|---|---|---|---|---|---|"]
    total = {s: 0 for s in STATUSES}
    total_seconds = total_timed = 0
    for area in areas + ["all"]:
        mine = [r for r in rows.values() if area == "all" or r["area"] == area]
        count = {s: sum(1 for r in mine if r["status"] == s) for s in STATUSES}
        timed = [int(r["seconds"]) for r in mine if r["status"] in ("killed", "survived")]
        counted = len(mine) - count["equivalent"]
        rate = f"{100 * count['killed'] / counted:.0f} %" if counted else "-"
        per_slip = f"{sum(timed) / len(timed):.0f}" if timed else "-"
        name = "**all**" if area == "all" else area
        lines.append(f"| {name} | {len(mine)} | {count['killed']} | {count['survived']} |"
                     f" {count['equivalent']} | {count['broken'] + count['stale']} | {rate} |"
                     f" {per_slip} |")
    survivors = sorted((r for r in rows.values() if r["status"] in ("survived", "broken", "stale")),
                       key=lambda r: (r["area"], r["id"]))
    lines += ["", "## Survivors and broken slips", ""]
    if not survivors:
        lines.append("None.")
    for r in survivors:
        reason = why.get(r["id"], {}).get("why", "")
        note = f" ({r['note']})" if r["note"] else ""
        lines.append(f"- `{r['id']}` {r['status']}{note}: `{r['file']}`: {reason}")
    path.write_text("\n".join(lines) + "\n")
