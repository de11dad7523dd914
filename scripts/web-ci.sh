#!/usr/bin/env bash
# CI's web step, after the desktop build (its flasko-server serves the network test): installs
# emscripten, chromium and puppeteer-core through scripts/install-web-deps.sh, builds the
# libraries and the page, and runs the browser test (scripts/web-test.sh). Each part prints its
# wall time and the CPU seconds it used (user + system, the figure that does not depend on what
# else the machine runs).
#   bash scripts/web-ci.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# CPU: the CPU seconds of every finished child so far (the second line of bash's `times`, user
# and system). `times` runs in this shell itself: a subshell would count only its own children.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
cpu() {
  times >"$times_file"
  CPU=$(tail -1 "$times_file" | awk '{
    t = 0
    for (i = 1; i <= 2; ++i) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] }
    printf "%.0f", t
  }')
}
step() {
  local name=$1
  shift
  local start=$SECONDS before
  cpu
  before=$CPU
  echo "== web: $name"
  if ! "$@"; then
    echo "== web: $name FAILED (after $((SECONDS - start)) s); see the lines above" >&2
    exit 1
  fi
  cpu
  echo "== web: $name: $((SECONDS - start)) s, CPU $((CPU - before)) s"
}

total=$SECONDS
step "tools (emscripten, chromium, puppeteer-core)" bash scripts/install-web-deps.sh --browser
step "libraries from Debian's sources" bash scripts/web-deps.sh
step "the page and its browser test" bash scripts/web-test.sh
cpu
echo "== web: all: $((SECONDS - total)) s, CPU $CPU s"
