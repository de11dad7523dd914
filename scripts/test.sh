#!/usr/bin/env bash
# Installs what is missing, checks the format of the changed files, builds with the sanitizers
# and runs every test. FLASKO_PRESET picks the preset (CI: "ci", the same build with the stricter
# warnings as errors); arguments go to ctest. Then the same checks built with clang (the clang
# preset) run each test binary once in a single process, every fuzz target briefly and a short
# kill test; FLASKO_FUZZ_SECONDS (default 15) and FLASKO_KILLS (default 5) set the last two, and
# FLASKO_CLANG=0 leaves the clang steps out.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${FLASKO_PRESET:-debug}"
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"
[ "${FLASKO_CLANG:-1}" = 0 ] && exit 0

step() { echo "== $1: $(( $(date +%s) - $2 )) s"; }
t=$(date +%s)
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$(nproc)"
step "clang build" "$t"
t=$(date +%s)
bash scripts/fuzz.sh "${FLASKO_FUZZ_SECONDS:-15}"
step "fuzz targets" "$t"
t=$(date +%s)
FLASKO="build/$preset/bin/flasko" bash scripts/killtest.sh "${FLASKO_KILLS:-5}"
step "kill test" "$t"
t=$(date +%s)
bash scripts/run-test-binaries.sh build/clang
step "test binaries in one process" "$t"
