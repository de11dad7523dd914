#!/usr/bin/env bash
# The web build's browser test: installs chromium and puppeteer-core (scripts/install-web-deps.sh
# --browser), builds the page (scripts/web.sh), serves it on a free loopback port and runs
# tests/web in headless chromium. Pictures of the page go to build/web-test. The network test
# starts the desktop build's flasko-server (FLASKO_SERVER, else the first of build/ci, build/debug
# and build found), so the desktop build comes first.
set -euo pipefail
cd "$(dirname "$0")/.."

server_bin=${FLASKO_SERVER:-}
if [ -z "$server_bin" ]; then
  for b in build/ci build/debug build; do
    if [ -x "$b/bin/flasko-server" ]; then server_bin=$PWD/$b/bin/flasko-server; break; fi
  done
fi
if [ -z "$server_bin" ] || [ ! -x "$server_bin" ]; then
  echo "web-test: no flasko-server to test the page's requests against: build the desktop first" \
    "(cmake --build --preset debug) or set FLASKO_SERVER" >&2
  exit 1
fi

bash scripts/install-web-deps.sh --browser
bash scripts/web.sh

log=$(mktemp)
python3 scripts/web-serve.py build/web --port 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 100); do
  url=$(grep -o 'http://[0-9.:]*/' "$log" || true)
  [ -n "$url" ] && break
  kill -0 $server 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "web-test: the server did not start" >&2; exit 1; }

FLASKO_WEB_URL=$url FLASKO_WEB_SHOTS=build/web-test FLASKO_SERVER=$server_bin node --test tests/web/
