/*
 * Holds the look and the behaviour of the report page as two string constants that the page's
 * writer copies in whole. Between them they rely on names that the markup has to use as well: the
 * ids drawings and shown, the classes starting with o- for the outcomes, and the attributes
 * data-v, data-outcome and data-filter. Renaming one of these has to be done on both sides, or the
 * styling, sorting or filtering tied to it stops working. The raw string literals let quotes and
 * backslashes stand just as the browser needs them.
 */
#include "cadbatch/html_assets.h"

namespace cadbatch {

// The outcome colours travel through the custom property --c: .count and .badge set it to the
// neutral --none, and the o- classes override it. These selectors weigh the same, so the later
// rule wins and the o- rules must stay below the other two; moved above them, badges and boxes
// would lose their outcome colour. In #drawings a message is cut to one line with an ellipsis, its
// full text being in the cell's title, while the table of failures wraps it. .count.static is for
// a box that cannot be clicked.
const char* const kHtmlStyle = R"css(
:root { --ink: #1d2430; --muted: #5d6878; --line: #e1e5eb; --panel: #fff; --page: #f3f5f8;
  --done: #2f7d32; --refused: #b35c00; --rule-broken: #7b3fa0; --aborted: #c62828;
  --crashed: #a3174f; --timed-out: #1c5fb0; --none: #7a8594; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--page); color: var(--ink);
  font: 14px/1.45 system-ui, -apple-system, "Segoe UI", "DejaVu Sans", sans-serif; }
header { background: #1f2a37; color: #fff; padding: 14px 24px; }
header h1 { margin: 0; font-size: 20px; font-weight: 600; }
header p { margin: 2px 0 0; color: #c5cdd8; font-size: 13px; }
main { padding: 16px 24px 32px; max-width: 1500px; }
section { background: var(--panel); border-radius: 6px; padding: 12px 16px 14px;
  margin-bottom: 16px; box-shadow: 0 1px 2px rgba(20, 30, 45, .12); }
h2 { font-size: 16px; margin: 0 0 10px; font-weight: 600; }
h2 .n { color: var(--muted); font-weight: 400; }
.counts { display: flex; flex-wrap: wrap; gap: 8px; }
.count { --c: var(--none); font: inherit; color: inherit; text-align: left; cursor: pointer;
  background: #fff; border: 1px solid var(--line); border-left: 5px solid var(--c);
  border-radius: 4px; padding: 4px 10px 6px; min-width: 80px; }
.count b { display: block; font-size: 22px; font-weight: 600; }
.count span { color: var(--muted); white-space: nowrap; }
.count:hover { background: #f5f8fc; }
.count[aria-pressed="true"] { background: #e7f0fd; outline: 2px solid #2a6fdb; }
.count.zero b { color: #a8b0bb; }
.count.static { cursor: default; }
.hint { color: var(--muted); font-size: 12px; margin: 8px 0 0; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 4px 8px; border-bottom: 1px solid var(--line); text-align: left;
  vertical-align: top; }
thead th { background: #eef1f5; font-weight: 600; white-space: nowrap; }
#drawings thead th { position: sticky; top: 0; z-index: 1; }
th button { all: unset; cursor: pointer; }
th button:focus-visible { outline: 2px solid #2a6fdb; }
th[aria-sort="ascending"] button::after { content: " \25B2"; font-size: 10px; }
th[aria-sort="descending"] button::after { content: " \25BC"; font-size: 10px; }
.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
tfoot td, tr.total td { font-weight: 600; border-top: 2px solid var(--line); }
tbody tr:hover { background: #f7f9fc; }
.path { font-family: ui-monospace, "DejaVu Sans Mono", monospace; font-size: 13px;
  white-space: nowrap; }
.badge { --c: var(--none); display: inline-block; background: var(--c); color: #fff;
  border-radius: 10px; padding: 0 8px; font-size: 12px; white-space: nowrap; }
.o-done { --c: var(--done); } .o-refused { --c: var(--refused); }
.o-rule-broken { --c: var(--rule-broken); } .o-aborted { --c: var(--aborted); }
.o-crashed { --c: var(--crashed); } .o-timed-out { --c: var(--timed-out); }
#proxies { width: auto; min-width: 50%; }
#proxies th, #proxies td { padding: 4px 14px; }
.apps { display: block; color: var(--muted); font-size: 12px; white-space: nowrap; }
.none { color: #a8b0bb; }
.message { color: #8c2020; overflow-wrap: anywhere; }
#drawings .message { max-width: 10em; white-space: nowrap; overflow: hidden;
  text-overflow: ellipsis; }
.files a { margin-right: 6px; white-space: nowrap; }
#drawings .files a { display: block; }
a { color: #1f5fbf; }
.pic img { width: 96px; height: 64px; object-fit: contain; background: #fff;
  border: 1px solid var(--line); border-radius: 3px; display: block; }
.pic img:hover { border-color: #2a6fdb; }
footer { color: var(--muted); font-size: 12px; padding: 0 24px 24px; }
)css";

// Runs as soon as it is parsed, so it has to come after the table in the page. The order in which
// the rows arrive is stored in row.order and breaks ties in both directions. Column 0 counts as
// sorted upwards from the start, so a first click on its header turns it to descending. A column
// needs data-v in all its cells or in none, since numbers and text do not compare. Sorting moves
// the row elements themselves, which keeps their hidden flag and so the filter. Clicking the
// pressed filter passes "", which shows every row.
const char* const kHtmlScript = R"js(
(function () {
  "use strict";
  var table = document.getElementById("drawings");
  if (!table) return;
  var body = table.tBodies[0];
  var rows = Array.prototype.slice.call(body.rows);
  rows.forEach(function (row, i) { row.order = i; });
  var heads = table.tHead.rows[0].cells;
  var shown = document.getElementById("shown");
  var sorted = { column: 0, down: false };

  function key(row, column) {
    var cell = row.cells[column], value = cell.getAttribute("data-v");
    return value === null ? cell.textContent.toLowerCase() : parseFloat(value);
  }
  function sortBy(column) {
    var down = sorted.column === column && !sorted.down;
    var keyed = rows.map(function (row) { return { k: key(row, column), row: row }; });
    keyed.sort(function (a, b) {
      var d = a.k < b.k ? -1 : a.k > b.k ? 1 : 0;
      return (down ? -d : d) || a.row.order - b.row.order;
    });
    rows = keyed.map(function (e) { return e.row; });
    var fragment = document.createDocumentFragment();
    rows.forEach(function (row) { fragment.appendChild(row); });
    body.appendChild(fragment);
    for (var i = 0; i < heads.length; ++i) heads[i].removeAttribute("aria-sort");
    heads[column].setAttribute("aria-sort", down ? "descending" : "ascending");
    sorted = { column: column, down: down };
  }
  Array.prototype.forEach.call(heads, function (head, column) {
    var button = head.querySelector("button");
    if (button) button.addEventListener("click", function () { sortBy(column); });
  });

  var filters = document.querySelectorAll("[data-filter]");
  function filter(outcome) {
    var count = 0;
    rows.forEach(function (row) {
      row.hidden = outcome !== "" && row.getAttribute("data-outcome") !== outcome;
      if (!row.hidden) ++count;
    });
    Array.prototype.forEach.call(filters, function (button) {
      button.setAttribute("aria-pressed", String(button.getAttribute("data-filter") === outcome));
    });
    shown.textContent = outcome === "" ? "all " + rows.length + " drawings"
        : count + " of " + rows.length + " drawings: " + outcome;
  }
  Array.prototype.forEach.call(filters, function (button) {
    button.addEventListener("click", function () {
      var outcome = button.getAttribute("data-filter");
      filter(button.getAttribute("aria-pressed") === "true" ? "" : outcome);
    });
  });
})();
)js";

}  // namespace cadbatch
