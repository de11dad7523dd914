#!/usr/bin/env bash
# Runs every test binary of a build once, each in a single process (ctest runs each test in a
# process of its own, which hides faults that one test leaves for the next). The binaries run
# side by side; a failure prints the end of its log.
#   bash scripts/run-test-binaries.sh BUILD_DIR
set -uo pipefail
BUILD=$(cd "${1:?usage: scripts/run-test-binaries.sh BUILD_DIR}" && pwd)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy FLASKO_DATA="$BUILD/data"
LOGS="$BUILD/single-process"
mkdir -p "$LOGS"
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# The server and account tests need the throwaway PostgreSQL cluster, as under ctest.
export FLASKO_TEST_PG_DIR="$BUILD/pg-single-process"
bash "$ROOT/scripts/pg-test-cluster.sh" start "$FLASKO_TEST_PG_DIR"
trap 'bash "$ROOT/scripts/pg-test-cluster.sh" stop "$FLASKO_TEST_PG_DIR" >/dev/null 2>&1 || true' EXIT
cd "$BUILD"
binaries=(bin/*_tests)
for t in "${binaries[@]}"; do
  name=$(basename "$t")
  ( "$t" >"$LOGS/$name.log" 2>&1; echo $? >"$LOGS/$name.code" ) &
done
wait
passed=0
failed=0
for t in "${binaries[@]}"; do
  name=$(basename "$t")
  if [ "$(cat "$LOGS/$name.code")" = 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "---- $name failed in one process ($LOGS/$name.log):"
    grep -E '^\[  FAILED  \]|ERROR: AddressSanitizer|runtime error|SUMMARY' "$LOGS/$name.log" | head -20
    tail -15 "$LOGS/$name.log"
  fi
done
echo "test binaries in one process each: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
