#!/usr/bin/env bash
# Builds what the demos run (cadhost and the two modules, none of the tests) and
# runs the two demos. proxsweep: cadhost opens a drawing full of proxies, runs
# "CLEANNAME" and "CLEAN", prints the transcript and saves the cleaned drawing (and
# pictures before and after) in out/. tracelift: cadhost opens a drawing of solids,
# bodies, regions and an assembly, runs "TRACELIFT" on a selection and on the
# assembly, and saves the drawing with its wires (and pictures) in out/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -- \
  cadhost proxsweep tracelift
mkdir -p "$root/out"
bin="$root/build/bin"

# One demo: MODULE runs examples/NAME.scr on examples/NAME.json; the drawing is
# saved as out/SAVED.json, pictured before (out/NAME.before.svg) and after
# (out/SAVED.svg), summarised before and after, and what changed is counted.
# Gives cadhost's exit status.
run_demo() {
  local module=$1 name=$2 saved=$3 code=0
  echo "== $module: $root/examples/$name.json with examples/$name.scr"
  echo "-- script:"
  cat "$root/examples/$name.scr"
  # The picture before: the same drawing, no command run, nothing saved.
  "$bin/cadhost" --drawing "$root/examples/$name.json" --script /dev/null \
    --svg "$root/out/$name.before.svg" >/dev/null
  echo "-- transcript:"
  "$bin/cadhost" --load "$module" \
    --drawing "$root/examples/$name.json" \
    --script "$root/examples/$name.scr" \
    --save "$root/out/$saved.json" \
    --svg "$root/out/$saved.svg" || code=$?
  echo "-- cadhost exit status: $code"
  echo "-- the drawing before:"
  python3 "$root/scripts/drawing_summary.py" "$root/examples/$name.json"
  echo "-- the drawing after:"
  python3 "$root/scripts/drawing_summary.py" "$root/out/$saved.json"
  echo "-- what changed:"
  python3 "$root/scripts/drawing_summary.py" --changes "$root/examples/$name.json" \
    "$root/out/$saved.json"
  echo "-- saved: out/$saved.json; pictures: out/$name.before.svg, out/$saved.svg"
  return "$code"
}

status=0
run_demo proxsweep proxsweep_demo proxsweep_demo.cleaned || status=$?
echo
wire_status=0
run_demo tracelift tracelift_demo tracelift_demo || wire_status=$?
[ "$status" -ne 0 ] || status=$wire_status
exit "$status"
