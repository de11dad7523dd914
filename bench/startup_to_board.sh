#!/usr/bin/env bash
# Start-up against its floor, measured in the same run: the whole process from its start to the
# PNG of the first board (offscreen, --fast so game time does not wait on the board's fade),
# against bench/floors/startup_floor, a bare SDL2 program that rasterises the same background,
# one tube and one line of text and saves the PNG (and the same without the background).
# The runs alternate, so a machine that slows down mid-way slows all three alike; the medians are
# printed. The profile has launched once already: a player's very first launch holds the splash
# for 2 s on purpose, and it rasterises the large art it then keeps on disk.
#   bench/startup_to_board.sh [build/bin] [runs]
set -euo pipefail
bin=${1:-build/bin}
runs=${2:-9}
data="$bin/../data"
profile=$(mktemp -d)
shot=$(mktemp --suffix=.png)
trap 'rm -rf "$profile" "$shot"' EXIT
"$bin/flasko" --headless --log off --data-dir "$profile" --screenshot "$shot" >/dev/null

# Prints "wall cpu" in seconds for one run of the command.
measure() {
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{printf "%.3f %.3f\n", $1, $2 + $3}'
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

game=() floor=() bare=()
for _ in $(seq "$runs"); do
    game+=("$(measure "$bin/flasko" --headless --fast --log off --data-dir "$profile" --screenshot "$shot")")
    floor+=("$(measure "$bin/startup_floor" "$data" "$shot")")
    bare+=("$(measure "$bin/startup_floor" "$data" "$shot" --no-background)")
done
column() { printf '%s\n' "${@:2}" | awk -v c="$1" '{print $c}' | median; }
gw=$(column 1 "${game[@]}") gc=$(column 2 "${game[@]}")
fw=$(column 1 "${floor[@]}") fc=$(column 2 "${floor[@]}")
bw=$(column 1 "${bare[@]}") bc=$(column 2 "${bare[@]}")
awk -v gw="$gw" -v gc="$gc" -v fw="$fw" -v fc="$fc" -v bw="$bw" -v bc="$bc" -v n="$runs" 'BEGIN {
    printf "start to the first board, medians of %d runs:\n", n
    printf "  game                       %.3f s wall, %.3f s cpu\n", gw, gc
    printf "  floor (same art)           %.3f s wall, %.3f s cpu\n", fw, fc
    printf "  floor without background   %.3f s wall, %.3f s cpu\n", bw, bc
    printf "  game / floor: %.2fx wall, %.2fx cpu (goal: at most 1.5x)\n", gw / fw, gc / fc
}'
