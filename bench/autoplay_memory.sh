#!/usr/bin/env bash
# Peak memory while drawing, against its floor, in the same run: the bot plays N levels of a
# fresh profile in a window on a virtual X display (Xvfb; every frame is drawn, as a player sees
# it), against the same run offscreen with nothing drawn (a fast offscreen run that takes no
# picture draws nothing). Peak resident memory from /usr/bin/time -v.
#   bench/autoplay_memory.sh [build/bin] [levels]
set -euo pipefail
bin=${1:-build/bin}
levels=${2:-20}
. "$(dirname "$0")/xvfb.sh"
xvfb_start autoplay_memory
profiles=$(mktemp -d)
log=$(mktemp)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$profiles" "$log"' EXIT
sleep 1

# Prints "peak_kB wall" of one run.
peak() {
    /usr/bin/time -v "$@" >/dev/null 2>"$log" || { cat "$log" >&2; exit 1; }
    awk '/Maximum resident set size/ {kb = $NF} /Elapsed \(wall clock\)/ {wall = $NF} END {print kb, wall}' "$log"
}
read -r window windowWall < <(DISPLAY="$display" peak "$bin/flasko" --fast --log off --data-dir "$profiles/window" --autoplay "$levels")
read -r floor floorWall < <(peak "$bin/flasko" --headless --fast --log off --data-dir "$profiles/drawless" --autoplay "$levels")
awk -v w="$window" -v f="$floor" -v n="$levels" -v ww="$windowWall" -v fw="$floorWall" 'BEGIN {
    printf "peak memory after --autoplay %d:\n", n
    printf "  drawing in a window       %.1f MB (%s)\n", w / 1024, ww
    printf "  floor, nothing drawn      %.1f MB (%s)\n", f / 1024, fw
    printf "  drawing / floor: %.2fx (goal: at most 80 MB while drawing)\n", w / f
}'
