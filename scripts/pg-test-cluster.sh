#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: `start DIR` makes one in a temporary folder on a
# free loopback port and writes its address to DIR/url; `stop DIR` stops it and removes it.
# PostgreSQL refuses to run as root, so as root the cluster runs as the `postgres` system user
# (or a system user made for it). When no cluster can be started, `start` says why and leaves no
# url behind, so the tests that need it skip; under CI (CI=true) that is an error instead.
set -euo pipefail

command=${1:-}
dir=${2:-}
if [ -z "$command" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop DIR" >&2
  exit 2
fi
PGBIN=${FLASKO_PGBIN:-/usr/lib/postgresql/15/bin}

give_up() {
  echo "pg-test-cluster: $1" >&2
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  echo "pg-test-cluster: the PostgreSQL tests will be skipped" >&2
  exit 0
}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$owner" -- "$@"; else "$@"; fi
}

case "$command" in
start)
  mkdir -p "$dir"
  rm -f "$dir/url"
  if [ -f "$dir/cluster" ]; then "$0" stop "$dir"; fi
  [ -x "$PGBIN/initdb" ] || give_up "no PostgreSQL in $PGBIN (scripts/install-deps.sh installs it)"
  owner=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    owner=postgres
    if ! id "$owner" >/dev/null 2>&1; then
      owner=flasko-pg
      id "$owner" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$owner" ||
        give_up "cannot make a user to run PostgreSQL as"
    fi
  fi
  cluster=$(mktemp -d /tmp/flasko-pg.XXXXXX)
  chmod 755 "$cluster"
  mkdir "$cluster/socket"
  if [ "$(id -u)" -eq 0 ]; then chown -R "$owner" "$cluster"; fi
  echo "$cluster" > "$dir/cluster"
  as_owner "$PGBIN/initdb" -D "$cluster/data" -U flasko -A trust -E UTF8 --no-sync >"$cluster/initdb.log" 2>&1 ||
    give_up "initdb failed: $(tail -3 "$cluster/initdb.log")"
  # A free port: the first of a random run that nothing answers on.
  port=""
  base=$((20000 + RANDOM % 30000))
  for candidate in $(seq "$base" $((base + 200))); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then
      port=$candidate
      break
    fi
  done
  [ -n "$port" ] || give_up "no free port found"
  as_owner "$PGBIN/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
    -o "-p $port -k $cluster/socket -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c max_connections=400" \
    start >/dev/null || give_up "pg_ctl start failed: $(tail -5 "$cluster/server.log" 2>/dev/null)"
  echo "postgresql://flasko@127.0.0.1:$port/postgres" > "$dir/url"
  echo "pg-test-cluster: PostgreSQL on 127.0.0.1:$port (cluster in $cluster)"
  ;;
stop)
  [ -f "$dir/cluster" ] || exit 0
  cluster=$(cat "$dir/cluster")
  owner=$(stat -c %U "$cluster/data" 2>/dev/null || id -un)
  if [ -d "$cluster/data" ]; then
    as_owner "$PGBIN/pg_ctl" -D "$cluster/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  case "$cluster" in /tmp/flasko-pg.*) rm -rf "$cluster" ;; esac
  rm -f "$dir/cluster" "$dir/url"
  echo "pg-test-cluster: stopped"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
