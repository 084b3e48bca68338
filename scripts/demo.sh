#!/usr/bin/env bash
# Builds everything and runs the two demos. proxsweep: cadhost opens a drawing full
# of proxies, runs "CLEANNAME" and "CLEAN", prints the transcript and saves the
# cleaned drawing (and pictures before and after) in out/. tracelift: cadhost opens
# a drawing of solids, bodies, regions and an assembly, runs "TRACELIFT" on a
# selection and on the assembly, and saves the drawing with its wires (and
# pictures) in out/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$root/out"
bin="$root/build/bin"

echo "== proxsweep: $root/examples/proxsweep_demo.json with examples/proxsweep_demo.scr"
echo "-- script:"
cat "$root/examples/proxsweep_demo.scr"
# The picture before: the same drawing, no command run, nothing saved.
"$bin/cadhost" --drawing "$root/examples/proxsweep_demo.json" --script /dev/null \
  --svg "$root/out/proxsweep_demo.before.svg" >/dev/null
echo "-- transcript:"
status=0
"$bin/cadhost" --load proxsweep \
  --drawing "$root/examples/proxsweep_demo.json" \
  --script "$root/examples/proxsweep_demo.scr" \
  --save "$root/out/proxsweep_demo.cleaned.json" \
  --svg "$root/out/proxsweep_demo.cleaned.svg" || status=$?
echo "-- cadhost exit status: $status"
echo "-- the drawing before:"
python3 "$root/scripts/drawing_summary.py" "$root/examples/proxsweep_demo.json"
echo "-- the drawing after:"
python3 "$root/scripts/drawing_summary.py" "$root/out/proxsweep_demo.cleaned.json"
echo "-- saved: out/proxsweep_demo.cleaned.json; pictures: out/proxsweep_demo.before.svg, out/proxsweep_demo.cleaned.svg"

echo
echo "== tracelift: $root/examples/tracelift_demo.json with examples/tracelift_demo.scr"
echo "-- script:"
cat "$root/examples/tracelift_demo.scr"
"$bin/cadhost" --drawing "$root/examples/tracelift_demo.json" --script /dev/null \
  --svg "$root/out/tracelift_demo.before.svg" >/dev/null
echo "-- transcript:"
wire_status=0
"$bin/cadhost" --load tracelift \
  --drawing "$root/examples/tracelift_demo.json" \
  --script "$root/examples/tracelift_demo.scr" \
  --save "$root/out/tracelift_demo.json" \
  --svg "$root/out/tracelift_demo.svg" || wire_status=$?
echo "-- cadhost exit status: $wire_status"
echo "-- the drawing before:"
python3 "$root/scripts/drawing_summary.py" "$root/examples/tracelift_demo.json"
echo "-- the drawing after:"
python3 "$root/scripts/drawing_summary.py" "$root/out/tracelift_demo.json"
echo "-- saved: out/tracelift_demo.json; pictures: out/tracelift_demo.before.svg, out/tracelift_demo.svg"
[ "$status" -ne 0 ] || status=$wire_status
exit "$status"
