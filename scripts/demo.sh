#!/usr/bin/env bash
# Builds everything and runs the demo: cadhost opens a drawing full of proxies,
# loads proxsweep, runs "CLEANNAME" and "CLEAN", prints the transcript and saves the
# cleaned drawing (and a picture of it) in out/.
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
exit "$status"
