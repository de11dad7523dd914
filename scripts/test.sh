#!/usr/bin/env bash
# Installs what is missing, checks the format of the changed files, builds with the sanitizers
# and runs every test. FLASKO_PRESET picks the preset (CI: "ci", the same build with the stricter
# warnings as errors); arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${FLASKO_PRESET:-debug}"
bash scripts/install-deps.sh
bash scripts/check-format.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"
