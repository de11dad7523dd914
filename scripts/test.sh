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
# Each step prints its wall time and the CPU seconds its commands used (user + system of the
# finished children, from bash's `times`: the figure that does not depend on what else runs).
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
cpu() {
  times >"$times_file"  # in this shell itself: a subshell would count only its own children
  CPU=$(tail -1 "$times_file" | awk '{
    t = 0
    for (i = 1; i <= 2; ++i) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] }
    printf "%.0f", t
  }')
}
begin() {
  t=$(date +%s)
  cpu
  c=$CPU
}
step() {
  cpu
  echo "== $1: $(($(date +%s) - t)) s, CPU $((CPU - c)) s"
}

bash scripts/install-deps.sh
bash scripts/check-format.sh
begin
if [ "$preset" = ci ] && [ "$with_clang" != 0 ]; then
  bash scripts/gcc-check.sh
  step "GCC check"
else
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  step "$preset build"
fi
# The build whose tests ctest runs: the GCC check builds nothing, so the tests run under clang
# (without clang the ci preset is built in full and its tests run here).
tested="$preset"
if [ "$preset" = ci ] && [ "$with_clang" != 0 ]; then tested=clang; fi
if [ "$tested" = "$preset" ]; then
  begin
  ctest --preset "$preset" -j "$(nproc)" "$@"
  step "$preset tests"
fi
[ "$with_clang" = 0 ] && exit 0

begin
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$(nproc)"
step "clang build"
if [ "$tested" = clang ]; then
  begin
  ctest --preset clang -j "$(nproc)" "$@"
  step "clang tests"
fi
begin
bash scripts/fuzz.sh "${FLASKO_FUZZ_SECONDS:-15}"
step "fuzz targets"
# The kill test mostly sleeps: it runs beside the test binaries, its report printed after theirs.
begin
kill_log=build/clang/killtest.log
FLASKO="build/$tested/bin/flasko" bash scripts/killtest.sh "${FLASKO_KILLS:-5}" >"$kill_log" 2>&1 &
kill_pid=$!
binaries=0
bash scripts/run-test-binaries.sh build/clang || binaries=$?
step "test binaries in one process"
kills=0
wait "$kill_pid" || kills=$?
cat "$kill_log"
step "kill test (beside them; the CPU is of both)"
[ "$binaries" = 0 ] && [ "$kills" = 0 ]
