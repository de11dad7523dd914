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

# The server prints its address once it listens: that line is waited for, not guessed at.
coproc SERVE { exec python3 -u scripts/web-serve.py build/web --port 0 2>&1; }
server=$SERVE_PID
trap 'kill $server 2>/dev/null || true' EXIT
line=""
read -r -t 30 line <&"${SERVE[0]}" || true
url=$(grep -o 'http://[0-9.:]*/' <<<"$line" || true)
[ -n "$url" ] || { echo "web-test: the page's server did not start: ${line:-no word in 30 s}" >&2; exit 1; }

FLASKO_WEB_URL=$url FLASKO_WEB_SHOTS=build/web-test FLASKO_SERVER=$server_bin node --test tests/web/
