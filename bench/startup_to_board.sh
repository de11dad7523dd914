#!/usr/bin/env bash
# Whole-process time from start to the first board on screen: a headless run that ends with the
# screenshot of the first board that has faded in. The profile has launched once already (the
# very first launch holds the splash for 2 s on purpose).
#   bench/startup_to_board.sh [build/bin/flasko] [runs]
set -euo pipefail
flasko=${1:-build/bin/flasko}
runs=${2:-5}
profile=$(mktemp -d)
shot=$(mktemp --suffix=.png)
trap 'rm -rf "$profile" "$shot"' EXIT
"$flasko" --headless --log off --data-dir "$profile" --screenshot "$shot" >/dev/null
for mode in "" "--fast"; do
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e" "$flasko" --headless $mode --log off --data-dir "$profile" --screenshot "$shot" \
      2>&1 >/dev/null | tail -1
  done | sort -n | awk -v m="${mode:-real time}" '{a[NR]=$1} END {print "start to board (" m "): median " a[int((NR+1)/2)] " s, min " a[1] " s, max " a[NR] " s"}'
done
