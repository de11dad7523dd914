#!/usr/bin/env bash
# Peak resident memory of the game after the bot has played 200 levels on a fresh profile.
#   bench/autoplay_memory.sh [build/bin/flasko] [levels]
set -euo pipefail
flasko=${1:-build/bin/flasko}
levels=${2:-200}
profile=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$profile" "$log"' EXIT
/usr/bin/time -v "$flasko" --headless --fast --log off --data-dir "$profile" --autoplay "$levels" >/dev/null 2>"$log"
grep -E "Maximum resident set size|Elapsed \(wall clock\)" "$log"
