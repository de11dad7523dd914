#!/usr/bin/env bash
# The web build's start next to the desktop's, measured in the same run: the page's compressed
# download and its navigation-to-first-board time in headless chromium (bench/web_startup.js; once
# more in Chinese, which fetches the CJK font),
# then bench/startup_to_board.sh for the desktop build, then how closely the page's level 1 matches
# the desktop's (bench/web_fidelity.js, pictures in build/web-fidelity). Needs the page (bash
# scripts/web.sh), the browser (bash scripts/install-web-deps.sh --browser) and the release build.
#   bench/web_startup.sh [build/bin/flasko] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
flasko=${1:-build/bin/flasko}
runs=${2:-5}
[ -f build/web/index.html ] || { echo "web_startup: no page in build/web (bash scripts/web.sh)" >&2; exit 2; }
[ -x "$flasko" ] || { echo "web_startup: no desktop build at $flasko" >&2; exit 2; }

log=$(mktemp)
python3 scripts/web-serve.py build/web --port 0 >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 100); do
  url=$(grep -o 'http://[0-9.:]*/' "$log" || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "web_startup: the server did not start" >&2; exit 1; }

for f in flasko.wasm flasko.data flasko.js index.html DroidSansFallbackFull.ttf; do
  printf 'web file %s: %s KiB, gzip %s KiB\n' "$f" $(( $(stat -c %s build/web/$f) / 1024 )) \
    $(( $(stat -c %s build/web/$f.gz) / 1024 ))
done
node bench/web_startup.js "$url" "$runs"
echo "web in Chinese (the CJK font fetched on demand):"
node bench/web_startup.js "${url}?lang=zh" 1 | grep -E "download|first visit"
echo "desktop ($flasko):"
bash bench/startup_to_board.sh "$(dirname "$flasko")" "$runs"
node bench/web_fidelity.js "$url" "$flasko" build/web-fidelity
