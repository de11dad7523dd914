#!/usr/bin/env bash
# The server benchmark: flasko-server on SQLite, then on a throwaway PostgreSQL cluster, each
# driven by server_load with 200 concurrent clients over loopback for 30 s. Not part of the tests.
#   bench/server_load.sh [BUILD_DIR] [CLIENTS] [SECONDS]     (default build, 200, 30)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
clients=${2:-200}
seconds=${3:-30}
work=$(mktemp -d /tmp/flasko-bench.XXXXXX)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  bash scripts/pg-test-cluster.sh stop "$work/pg" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

run() {  # label, extra serve arguments...
  local label=$1
  shift
  mkdir -p "$work/$label"
  "$build/bin/flasko-server" serve --data "$work/$label" --port 0 --quiet "$@" >"$work/$label/out" 2>"$work/$label/err" &
  server_pid=$!
  for _ in $(seq 100); do [ "$(wc -l <"$work/$label/out")" -ge 2 ] && break; sleep 0.1; done
  local url ca
  url=$(head -1 "$work/$label/out" | sed 's/^listening on //')
  ca=$(sed -n 2p "$work/$label/out" | sed 's/^ca: //')
  "$build/bin/server_load" --url "$url" --ca "$ca" --clients "$clients" --seconds "$seconds" --label "$label" || status=$?
  kill "$server_pid"
  wait "$server_pid" || true
  server_pid=""
  return "${status:-0}"
}

run sqlite
bash scripts/pg-test-cluster.sh start "$work/pg" >/dev/null
[ -f "$work/pg/url" ] || { echo "no PostgreSQL cluster: skipping that half" >&2; exit 0; }
run postgresql --db "$(cat "$work/pg/url")"
