#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, and one under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer that fails on any report and also
# runs the fuzz targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=${JOBS:-$(nproc)}  # JOBS limits the parallel work on a shared machine

echo "== normal build"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build (clang, with the fuzz targets)"
# Compiled with clang, whose libFuzzer the fuzz targets need; -O1 keeps the runs
# quick. A folder configured with another compiler is configured afresh.
san="$root/build-san"
if [ -f "$san/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' "$san/CMakeCache.txt"; then
  rm -rf "$san"
fi
"$root/scripts/build.sh" "$root/build-san" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DHOST_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=exitcode=23
(cd "$san" && ctest --output-on-failure -j "$jobs")
