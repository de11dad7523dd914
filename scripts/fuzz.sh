#!/usr/bin/env bash
# Builds the fuzz targets (clang preset) and runs each for SECONDS, seeded from data/ and
# tests/fuzz/seeds; a crash, a leak or a broken property fails the run. The corpus each target
# grows is kept in build/clang/fuzz-corpus/<target> for the next run. The targets run side by side,
# one per core (FLASKO_FUZZ_JOBS sets how many at once).
#   bash scripts/fuzz.sh SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(FuzzLevelFile FuzzRecords FuzzTemplates FuzzJsonInputs FuzzServerReplies FuzzScript FuzzCommandLine)

cmake --preset clang >/dev/null
cmake --build --preset clang -j "$(nproc)" --target "${TARGETS[@]}"

seeds() {
  case "$1" in
    FuzzLevelFile) echo data/Level data/ExLevel ;;
    FuzzRecords) echo tests/fuzz/seeds/records ;;
    FuzzTemplates) echo data/Template ;;
    FuzzJsonInputs) echo tests/fuzz/seeds/json tests/fuzz/seeds/records data/Config ;;
    FuzzServerReplies) echo tests/fuzz/seeds/json ;;
    FuzzScript) echo tests/scripts ;;
    FuzzCommandLine) echo tests/fuzz/seeds/command_line ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# One target: its full time, its log; prints the end of the log when it fails.
fuzz_one() {
  local target=$1 corpus=build/clang/fuzz-corpus/$1 log=build/clang/fuzz-$1.log
  mkdir -p "$corpus"
  # shellcheck disable=SC2046
  if ! (cd build/clang && exec "./bin/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="fuzz-$target-" "../../$corpus" $(for s in $(seeds "$target"); do echo "../../$s"; done)) \
        >"$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz: $target failed; the input is build/clang/fuzz-$target-*" >&2
    return 1
  fi
  echo "fuzz: $target clean, $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") runs"
}

# The targets run side by side, one per core (FLASKO_FUZZ_JOBS), each for its full time.
jobs=${FLASKO_FUZZ_JOBS:-$(nproc)}
failed=0
running=0
for target in "${TARGETS[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  echo "fuzz: $target for ${SECONDS_EACH}s"
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ "$failed" = 0 ]
