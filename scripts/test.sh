#!/usr/bin/env bash
# Installs what is missing, checks the format of the changed files, builds and runs every test.
# FLASKO_PRESET picks the first build: "debug" (the default) is the sanitizer build and its tests
# run here; "ci" (CI) compiles every file with GCC and the stricter warnings as errors for their
# diagnostics alone (scripts/gcc-check.sh: no objects, no links) and leaves the tests to the clang
# build (FLASKO_CLANG=0: a full ci build runs them). Then the clang build (the sanitizers with
# the float-cast check, the fuzz targets) runs the tests (for "ci"), every fuzz target briefly,
# each test binary once in a single process and, beside them, a short kill test.
# FLASKO_FUZZ_SECONDS (default 15) and FLASKO_KILLS (default 5) set the last two, FLASKO_CLANG=0
# leaves the clang steps out. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${FLASKO_PRESET:-debug}"
with_clang="${FLASKO_CLANG:-1}"
step() { echo "== $1: $(($(date +%s) - $2)) s"; }

bash scripts/install-deps.sh
bash scripts/check-format.sh
t=$(date +%s)
if [ "$preset" = ci ] && [ "$with_clang" != 0 ]; then
  bash scripts/gcc-check.sh
  step "GCC check" "$t"
else
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  step "$preset build" "$t"
fi
# The build whose tests ctest runs: the GCC check builds nothing, so the tests run under clang
# (without clang the ci preset is built in full and its tests run here).
tested="$preset"
if [ "$preset" = ci ] && [ "$with_clang" != 0 ]; then tested=clang; fi
if [ "$tested" = "$preset" ]; then
  t=$(date +%s)
  ctest --preset "$preset" -j "$(nproc)" "$@"
  step "$preset tests" "$t"
fi
[ "$with_clang" = 0 ] && exit 0

t=$(date +%s)
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$(nproc)"
step "clang build" "$t"
if [ "$tested" = clang ]; then
  t=$(date +%s)
  ctest --preset clang -j "$(nproc)" "$@"
  step "clang tests" "$t"
fi
t=$(date +%s)
bash scripts/fuzz.sh "${FLASKO_FUZZ_SECONDS:-15}"
step "fuzz targets" "$t"
# The kill test mostly sleeps: it runs beside the test binaries, its report printed after theirs.
t=$(date +%s)
kill_log=build/clang/killtest.log
FLASKO="build/$tested/bin/flasko" bash scripts/killtest.sh "${FLASKO_KILLS:-5}" >"$kill_log" 2>&1 &
kill_pid=$!
binaries=0
bash scripts/run-test-binaries.sh build/clang || binaries=$?
step "test binaries in one process" "$t"
kills=0
wait "$kill_pid" || kills=$?
cat "$kill_log"
step "kill test (beside them)" "$t"
[ "$binaries" = 0 ] && [ "$kills" = 0 ]
