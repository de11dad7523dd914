#!/usr/bin/env bash
# SIGTERM and SIGINT end a headless bot run as a quit request (exit 0, the level in progress is
# kept), and a --data-dir profile is the owner's only: folders 0700, files 0600.
#   signal_and_privacy_check.sh FLASKO PROFILE_DIR
set -uo pipefail
FLASKO=$1
PROFILE=$2
rm -rf "$PROFILE"
fail() { echo "FAIL: $*" >&2; exit 1; }

for sig in TERM INT; do
  "$FLASKO" --headless --fast --log off --data-dir "$PROFILE/nested/deeper" --autoplay 100000 >"$PROFILE.out" 2>&1 &
  pid=$!
  sleep 3
  kill -"$sig" "$pid"
  wait "$pid"
  code=$?
  [ "$code" -eq 0 ] || fail "SIG$sig: exit code $code"
  grep -q '^level [0-9]*:' "$PROFILE.out" || fail "SIG$sig: the bot played no level before the signal"
done
# The next start goes on where the bot was stopped.
last=$(sed -n 's/^level \([0-9]*\):.*/\1/p' "$PROFILE.out" | tail -1)
board=$("$FLASKO" --headless --log off --data-dir "$PROFILE/nested/deeper" --dump-board) || fail "the next start failed"
now=$(sed -n 's/^board: level \([0-9]*\) .*/\1/p' <<<"$board")
[ -n "$now" ] && [ "$now" -gt "$last" ] || fail "after level $last the next start shows level '$now'"

# Everything the run made is private, the folders on the way included.
open_dirs=$(find "$PROFILE/nested" -type d ! -perm 700)
open_files=$(find "$PROFILE/nested" -type f ! -perm 600)
[ -z "$open_dirs" ] || fail "folders readable by others: $open_dirs"
[ -z "$open_files" ] || fail "files readable by others: $open_files"
echo "signals end the run with 0, level $now follows $last, the profile is private"
