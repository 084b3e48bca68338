#!/usr/bin/env bash
# kit_test.sh install|subproject BUILD SOURCE CXX CMAKE PKG_CONFIG
#   install:    installs BUILD into a fresh prefix and builds examples/module against
#               it twice, with its CMake project and with the pkg-config line; each
#               build is loaded by path into the installed cadhost and its case run
#               with the installed cadhost-test. Installed modules load by bare name.
#   subproject: builds examples/module in a project that adds SOURCE as a
#               sub-project, and runs its case.
set -euo pipefail
what=$1 build=$2 source=$3 cxx=$4 cmake=$5 pkg_config=$6
work=$(mktemp -d /tmp/kit_test_XXXXXX)
trap 'rm -rf "$work"' EXIT
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
example=$source/examples/module

fail() { echo "FAIL: $*" >&2; exit 1; }

# A module exports the entry point and the two support exports, nothing else.
check_exports() {
  local exports
  exports=$(nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' ')
  [ "$exports" = "_SetacrxPtp acrxEntryPoint acrxGetApiVersion " ] ||
    fail "$1 exports: $exports"
}

# The installed modules, by bare name from an unrelated folder: tracelift finds
# libmcadapi.so from its own place, ../lib.
installed_modules_by_name() {
  local out
  mkdir -p "$work/elsewhere"
  out=$(cd "$work/elsewhere" && printf 'TRACELIFT\n^C\n' |
        env -u CADHOST_MODULE_PATH "$prefix/bin/cadhost" --load proxsweep --load tracelift 2>&1) ||
    fail "installed modules by name: $out"
  case $out in *"Copy wireframe from"*) ;; *) fail "TRACELIFT did not run: $out" ;; esac
}

# Runs a command quietly; on failure shows its output.
quiet() {
  local log=$work/last.log
  "$@" >"$log" 2>&1 || { cat "$log"; fail "$*"; }
}

if [ "$what" = install ]; then
  prefix=$work/prefix
  quiet "$cmake" --install "$build" --prefix "$prefix"
  for f in bin/cadhost bin/cadbatch bin/cadhost-test lib/libacrx15.so lib/libacutil15.so lib/libacge15.so \
           lib/libacdb15.so lib/libacbr15.so lib/libacad.so lib/libmcadapi.so lib/libhostsdk.a \
           modules/proxsweep.so modules/tracelift.so include/cadhost/rxregsvc.h \
           include/cadhost/mcadapi.h lib/cmake/cadhost/cadhostConfig.cmake \
           lib/pkgconfig/cadhost-module.pc share/cadhost/run_case.py share/cadhost/case_sweep.py \
           share/cadhost/fault_classes.py share/doc/cadhost/README.md \
           share/doc/cadhost/transcript-cases.md share/doc/cadhost/drawing-file.md share/doc/cadhost/writing-a-module.md \
           share/doc/cadhost/drawing.schema.json share/man/man1/cadhost.1 \
           share/man/man1/cadbatch.1 share/man/man1/cadhost-test.1; do
    [ -e "$prefix/$f" ] || fail "the install lacks $f"
  done
  version=$("$prefix/bin/cadhost" --version)
  grep -q "^project(cadhost VERSION ${version#cadhost } " "$source/CMakeLists.txt" ||
    fail "--version says \"$version\", not the project's version"
  # The installed runner tells the same version, and its whole help.
  runner_version=$("$prefix/bin/cadhost-test" --version) || fail "cadhost-test --version failed"
  [ "$runner_version" = "cadhost-test ${version#cadhost }" ] ||
    fail "cadhost-test --version says \"$runner_version\", cadhost says \"$version\""
  runner_help=$("$prefix/bin/cadhost-test" --help) || fail "cadhost-test --help failed"
  for line in "own modules, and says which passed." "  --version " \
              "Exit status: 0 when every case passed, 1 when one failed, 2 for a bad command line."; do
    grep -qF -- "$line" <<<"$runner_help" || fail "cadhost-test --help lacks \"$line\": $runner_help"
  done
  # The manuals it names are where it says; the interface reference when the build
  # made it (doxygen was there).
  for doc in $(grep -o 'share/doc/cadhost/[A-Za-z./-]*[a-z]' <<<"$runner_help"; \
               grep -o '([a-z-]*\.md)' <<<"$runner_help" | tr -d '()' | sed 's|^|share/doc/cadhost/|'); do
    if [ "$doc" = share/doc/cadhost/reference/index.html ] &&
       [ ! -e "$build/share/doc/cadhost/reference/index.html" ]; then
      continue
    fi
    [ -f "$prefix/$doc" ] || fail "cadhost-test --help names $doc, which the install lacks"
  done
  grep -q 'share/doc/cadhost/' <<<"$runner_help" || fail "cadhost-test --help names no manual"

  if [ -e "$source/docs/drawing.schema.json" ] && [ ! -e "$prefix/share/cadhost/drawing.schema.json" ]; then
    fail "the install lacks share/cadhost/drawing.schema.json, which run_case.py validates with"
  fi
  installed_modules_by_name

  # The installed cadbatch finds the installed cadhost beside it, and the module by name.
  printf 'CLEAN\n' >"$work/elsewhere/clean.scr"
  out=$(cd "$work/elsewhere" && env -u CADHOST_MODULE_PATH "$prefix/bin/cadbatch" --jobs 1 \
        --load proxsweep --script clean.scr --out batch "$source/examples/proxsweep_demo.json" 2>&1) ||
    fail "installed cadbatch: $out"
  printf '%s\n' "$out" | grep -Eq '^done +1$' || fail "cadbatch did not clean: $out"

  # The example's own CMake project against the install; its ctest runs the cases
  # through cadhost-test with the module loaded by path from the build folder, and
  # then its single-fault sweep (cadhost-test --sweep).
  quiet "$cmake" -S "$example" -B "$work/example" "${gen[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx"
  quiet "$cmake" --build "$work/example"
  check_exports "$work/example/countlayers.so"
  quiet "$(dirname "$cmake")/ctest" --test-dir "$work/example" --output-on-failure

  # An install moved as a whole still works: the pkg-config file, the runner and the
  # programs find the rest from their own place.
  mv "$prefix" "$work/moved"
  prefix=$work/moved
  installed_modules_by_name
  # The pkg-config line is the whole build.
  mkdir -p "$work/pc"
  flags=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig "$pkg_config" --cflags --libs cadhost-module)
  # Its variables give the installed module folder and program, after the move too.
  moduledir=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig "$pkg_config" --variable=moduledir cadhost-module)
  [ -e "$moduledir/proxsweep.so" ] || fail "pkg-config moduledir \"$moduledir\" lacks proxsweep.so"
  pc_cadhost=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig "$pkg_config" --variable=cadhost cadhost-module)
  [ "$("$pc_cadhost" --version)" = "$version" ] || fail "pkg-config cadhost \"$pc_cadhost\" is not the installed cadhost"
  # The CMake package refuses a required component it does not have, by name, and
  # finds those it has.
  mkdir -p "$work/components"
  printf 'cmake_minimum_required(VERSION 3.16)\nproject(c NONE)\nfind_package(cadhost CONFIG REQUIRED COMPONENTS ${WANT})\nmessage(STATUS "dir=${CADHOST_MODULE_DIR}")\n' \
    >"$work/components/CMakeLists.txt"
  out=$("$cmake" -S "$work/components" -B "$work/components/ok" -DCMAKE_PREFIX_PATH="$prefix" \
        "-DWANT=module;mcadapi;cadhost" 2>&1) || fail "the known components: $out"
  grep -qF -- "dir=$prefix/modules" <<<"$out" || fail "CADHOST_MODULE_DIR: $out"
  if out=$("$cmake" -S "$work/components" -B "$work/components/bad" -DCMAKE_PREFIX_PATH="$prefix" \
           "-DWANT=module;nosuch" 2>&1); then
    fail "find_package passed an unknown required component: $out"
  fi
  grep -qF 'cadhost has no component "nosuch"' <<<"$out" || fail "the unknown component's message: $out"
  # shellcheck disable=SC2086
  quiet "$cxx" -shared -fPIC "$example/countlayers.cc" $flags -o "$work/pc/countlayers.so"
  check_exports "$work/pc/countlayers.so"
  quiet "$prefix/bin/cadhost-test" --modules "$work/pc" "$example/tests"
  # A module whose failure path leaves the layer table open: its case passes, the
  # sweep finds the faults that take that path and prints a command that reproduces
  # each; a sweep.json that allows them passes.
  broken=$source/tests/kit/broken_sweep
  # shellcheck disable=SC2086
  quiet "$cxx" -shared -fPIC "$broken/brokenpath.cc" $flags -o "$work/pc/brokenpath.so"
  quiet "$prefix/bin/cadhost-test" --modules "$work/pc" "$broken/case"
  if "$prefix/bin/cadhost-test" --sweep --modules "$work/pc" "$broken/case" >"$work/sweep.log" 2>&1; then
    fail "the sweep passed a broken failure path: $(cat "$work/sweep.log")"
  fi
  grep -q "^FAIL case: sweep: .*, 4 failed$" "$work/sweep.log" &&
    grep -q "^  FAILED --fault getAt#1=5$" "$work/sweep.log" &&
    grep -q "still open when the command returned" "$work/sweep.log" ||
    fail "the sweep's report: $(cat "$work/sweep.log")"
  reproduce=$(grep -m1 "^    reproduce: " "$work/sweep.log" | sed 's/^    reproduce: //')
  if bash -c "$reproduce" >/dev/null 2>"$work/reproduce.err"; then
    fail "the reproducing command passed: $reproduce"
  fi
  grep -q "AcDbLayerTable 2: still open" "$work/reproduce.err" ||
    fail "the reproducing command: $reproduce: $(cat "$work/reproduce.err")"
  cp -r "$broken/case" "$work/allowed"
  printf '{"allow": [{"fault": "getAt#1=.*", "status": 2, "err": "^contract violation: SHOWLAYER: AcDbLayerTable 2: still open when the command returned\\n$"}]}\n' \
    >"$work/allowed/sweep.json"
  quiet "$prefix/bin/cadhost-test" --sweep --modules "$work/pc" "$work/allowed"
  # A module that aborts when the layer table does not close: its sweep.json gives the
  # abort message, whatever the status text (close=-1 gives "Unknown error status");
  # without it, those runs fail.
  quiet "$prefix/bin/cadhost-test" --sweep --modules "$work/pc" "$broken/abort_case"
  cp -r "$broken/abort_case" "$work/no_abort"
  rm "$work/no_abort/sweep.json"
  if "$prefix/bin/cadhost-test" --sweep --modules "$work/pc" "$work/no_abort" >"$work/abort.log" 2>&1; then
    fail "the sweep passed an abort its case does not allow: $(cat "$work/abort.log")"
  fi
  grep -q "^  FAILED --fault close#1=-1$" "$work/abort.log" &&
    grep -q "exit status 3, a module's abort" "$work/abort.log" ||
    fail "the sweep's report of an abort: $(cat "$work/abort.log")"
  # A call to a function the host lacks fails the link with the function's name (-z
  # defs), with the pkg-config line and with the CMake package; a kit built with the
  # sanitizers has no -z defs (their runtime's symbols are resolved at load).
  missing=$source/tests/kit/missing_function
  if grep -q -- -fsanitize <<<"$flags"; then
    if grep -q -- -z,defs <<<"$flags"; then fail "a sanitizer kit links with -z defs: $flags"; fi
  else
    # shellcheck disable=SC2086
    if "$cxx" -shared -fPIC "$missing/missing.cc" $flags -o "$work/pc/missing.so" \
         >"$work/missing_pc.log" 2>&1; then
      fail "a module calling a function the host lacks linked with the pkg-config line"
    fi
    "$cmake" -S "$missing" -B "$work/missing" "${gen[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_CXX_COMPILER="$cxx" >"$work/missing_cmake.log" 2>&1 ||
      fail "the missing-function project does not configure: $(cat "$work/missing_cmake.log")"
    if "$cmake" --build "$work/missing" >>"$work/missing_cmake.log" 2>&1; then
      fail "a module calling a function the host lacks linked with the CMake package"
    fi
    for log in "$work/missing_pc.log" "$work/missing_cmake.log"; do
      grep -q "undefined reference to .acutHostLacksThisFunction" "$log" ||
        fail "the failed link does not name the function: $(cat "$log")"
    done
  fi
  # A careless module built with the pkg-config line or with the CMake package is
  # watched as the project's own: a copy given back twice is refused (the free wrap),
  # its end of the process reported with status 3 (the quick_exit wrap).
  careless=$source/tests/kit/careless
  # shellcheck disable=SC2086
  quiet "$cxx" -shared -fPIC "$careless/careless.cc" $flags -o "$work/pc/careless.so"
  quiet "$cmake" -S "$careless" -B "$work/careless" "${gen[@]}" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx"
  quiet "$cmake" --build "$work/careless"
  for module in "$work/pc/careless.so" "$work/careless/careless.so"; do
    for row in "FREETWICE|2|free: copy of host text of the name of AcDbLayerTableRecord 4: given back a second time; refused" \
               "QUICKEXIT|3|quick_exit: module careless: the module ended the process in command QUICKEXIT (status 0); nothing saved"; do
      IFS='|' read -r command want_status want_err <<<"$row"
      status=0
      out=$(printf '%s\n' "$command" | "$prefix/bin/cadhost" --load "$module" --script - 2>&1) || status=$?
      [ "$status" = "$want_status" ] && grep -qF -- "contract violation: $want_err" <<<"$out" ||
        fail "$command of $module: exit $status (not $want_status): $out"
    done
  done
  # A case that fails is reported as failed.
  cp -r "$example/tests/count_and_lock" "$work/broken"
  echo "a line the transcript lacks" >>"$work/broken/expected.out"
  if "$prefix/bin/cadhost-test" --modules "$work/pc" "$work/broken" >"$work/broken.log" 2>&1; then
    fail "cadhost-test passed a case whose transcript differs"
  fi
  grep -q "^FAIL broken" "$work/broken.log" || fail "no FAIL line: $(cat "$work/broken.log")"
elif [ "$what" = subproject ]; then
  quiet "$cmake" -S "$source/tests/kit/subproject" -B "$work/parent" "${gen[@]}" \
    -DCADHOST_TREE="$source" -DCMAKE_CXX_COMPILER="$cxx"
  quiet "$cmake" --build "$work/parent" --target cadhost countlayers
  check_exports "$work/parent/countlayers.so"
  quiet /usr/bin/python3 "$source/tests/transcripts/cadhost_test.py" \
    --cadhost "$work/parent/cadhost/bin/cadhost" --modules "$work/parent" "$example/tests"
else
  fail "unknown check $what"
fi
echo "ok: $what"
