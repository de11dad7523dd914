#!/usr/bin/env bash
# Kills the bot N times at random moments on one profile (SIGKILL: no chance to save) and checks
# after each kill that the next start works, that no store had to be recovered (every store opens
# as it was left) and that the profile's level never goes back.
#   bash scripts/killtest.sh N        (FLASKO=path/to/flasko, default build/debug/bin/flasko)
set -euo pipefail
cd "$(dirname "$0")/.."
N=${1:-20}
FLASKO=${FLASKO:-build/debug/bin/flasko}
[ -x "$FLASKO" ] || { echo "killtest: no $FLASKO (build it first)" >&2; exit 2; }
if [ -z "${FLASKO_DATA:-}" ] && [ -d "$(dirname "$FLASKO")/../data" ]; then
  export FLASKO_DATA="$(cd "$(dirname "$FLASKO")/../data" && pwd)"
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PROFILE="$WORK/profile"

# The level the next start shows (the run must work, and no store may need recovering).
level_now() {
  local out err
  if ! out=$("$FLASKO" --headless --log off --data-dir "$PROFILE" --dump-board 2>"$WORK/err"); then
    echo "killtest: the start after kill $1 failed:" >&2
    cat "$WORK/err" >&2
    exit 1
  fi
  if grep -q "unreadable" "$WORK/err"; then
    echo "killtest: after kill $1 a store could not be read:" >&2
    cat "$WORK/err" >&2
    exit 1
  fi
  sed -n 's/^board: level \([0-9]*\) .*/\1/p' <<<"$out"
}

best=$(level_now 0)
for ((i = 1; i <= N; i++)); do
  "$FLASKO" --headless --fast --log off --data-dir "$PROFILE" --autoplay 100000 >/dev/null 2>&1 &
  pid=$!
  # Anywhere from the boot to a few levels in: 0.1 to 4 s.
  sleep "$((RANDOM % 4)).$((RANDOM % 10))$((RANDOM % 10 + 1))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  now=$(level_now "$i")
  if [ -z "$now" ] || [ "$now" -lt "$best" ]; then
    echo "killtest: after kill $i the level went from $best to '${now}'" >&2
    exit 1
  fi
  echo "kill $i: level $now"
  best=$now
done
echo "killtest: $N kills, the level went on to $best, every store opened each time"
