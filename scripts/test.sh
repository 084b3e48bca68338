#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, and one under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer that fails on any report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=$(nproc)

echo "== normal build"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

echo "== sanitizer build"
"$root/scripts/build.sh" "$root/build-san" -DCMAKE_BUILD_TYPE=Debug -DHOST_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=exitcode=23
(cd "$root/build-san" && ctest --output-on-failure -j "$jobs")
