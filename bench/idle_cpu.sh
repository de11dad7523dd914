#!/usr/bin/env bash
# Idle in a window, against its floor, in the same run: the share of one core the game uses while
# it shows a board and nobody touches it, on a virtual X display (Xvfb, no GPU). Two boards: the
# first level, whose tutorial hand bobs, and a later level at rest. The floors are
# bench/floors/idle_floor, a bare SDL2 window doing the least the same sight needs (the same hand
# bobbing, or nothing but waiting for events). The renderer the game chose is printed from its log.
#   bench/idle_cpu.sh [build/bin] [seconds]
set -euo pipefail
bin=${1:-build/bin}
seconds=${2:-10}
settle=6  # the first launch holds its splash for 2 s; the board then fades in
data="$bin/../data"
. "$(dirname "$0")/xvfb.sh"
xvfb_start idle_cpu
profiles=$(mktemp -d)
log=$(mktemp)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$profiles" "$log"' EXIT
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Starts the command, lets it settle, then prints its CPU share (percent of one core) over `seconds`.
share() {
    DISPLAY="$display" "$@" >"$log" 2>&1 &
    local pid=$!
    sleep "$settle"
    local t0 c0 t1 c1
    t0=$(date +%s.%N) c0=$(ticks "$pid")
    sleep "$seconds"
    t1=$(date +%s.%N) c1=$(ticks "$pid")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    awk -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v t0="$t0" -v t1="$t1" \
        'BEGIN {printf "%.2f", 100 * c / hz / (t1 - t0)}'
}

hand=$(share "$bin/flasko" --log on --data-dir "$profiles/first")
renderer=$(grep -m1 "Render: drawing with" "$log" || echo "Render: (not logged)")
rest=$(share "$bin/flasko" --log off --data-dir "$profiles/later" --level 12)
bob=$(share "$bin/idle_floor" "$data")
still=$(share "$bin/idle_floor" "$data" --still)
echo "$renderer"
echo "idle in a window, share of one core over ${seconds} s:"
echo "  level 1, the tutorial's hand bobbing:  game ${hand} %, floor ${bob} % (the same hand, bare SDL2)"
echo "  level 12, nothing moving:               game ${rest} %, floor ${still} % (a window waiting for events)"
echo "  goal: under 1 % at any board"
