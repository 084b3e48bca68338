#!/usr/bin/env bash
# Configures and builds into a folder: build.sh DIR [cmake options...]. The build's
# own output goes to DIR/build.log and is shown only when the build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
mkdir -p "$dir"
gen=()
[ -f "$dir/CMakeCache.txt" ] || { command -v ninja >/dev/null && gen=(-G Ninja); }
echo "building in $dir"
if ! { cmake -S "$root" -B "$dir" "${gen[@]}" "$@" && cmake --build "$dir" -j "$(nproc)"; } \
    > "$dir/build.log" 2>&1; then
  tail -n 60 "$dir/build.log"
  echo "build failed: see $dir/build.log" >&2
  exit 1
fi
