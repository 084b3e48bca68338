#!/usr/bin/env bash
# Configures and builds into a folder: build.sh DIR [cmake options...] [-- TARGET...].
# Without targets everything is built. The build's own output goes to DIR/build.log
# and is shown only when the build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
options=() targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then shift; targets=("$@"); break; fi
  options+=("$1"); shift
done
target_args=()
[ ${#targets[@]} -eq 0 ] || target_args=(--target "${targets[@]}")
mkdir -p "$dir"
gen=()
[ -f "$dir/CMakeCache.txt" ] || { command -v ninja >/dev/null && gen=(-G Ninja); }
echo "building in $dir"
if ! { cmake -S "$root" -B "$dir" "${gen[@]}" "${options[@]}" &&
       cmake --build "$dir" -j "${JOBS:-$(nproc)}" "${target_args[@]}"; } \
    > "$dir/build.log" 2>&1; then
  tail -n 60 "$dir/build.log"
  echo "build failed: see $dir/build.log" >&2
  exit 1
fi
