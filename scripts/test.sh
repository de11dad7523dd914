#!/usr/bin/env bash
# The CI path: installs what is missing, builds with the sanitizers and runs every test (ctest,
# test by test, with GCC); then the clang build (warnings as errors) runs each test binary once in
# a single process, every fuzz target briefly and a short kill test.
#   FLASKO_FUZZ_SECONDS (default 15) and FLASKO_KILLS (default 5) set the last two.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"
ctest --preset debug -j "$(nproc)" "$@"

step() { echo "== $1: $(( $(date +%s) - $2 )) s"; }
t=$(date +%s)
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$(nproc)"
step "clang build" "$t"
t=$(date +%s)
bash scripts/fuzz.sh "${FLASKO_FUZZ_SECONDS:-15}"
step "fuzz targets" "$t"
t=$(date +%s)
bash scripts/killtest.sh "${FLASKO_KILLS:-5}"
step "kill test" "$t"
t=$(date +%s)
bash scripts/run-test-binaries.sh build/clang
step "test binaries in one process" "$t"
