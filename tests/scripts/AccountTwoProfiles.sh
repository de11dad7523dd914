#!/usr/bin/env bash
# Two profiles, one identity, one studio server, the real game:
#   A plays to level 20, signs in with a new identity and uploads;
#   B signs in with the same identity, sees A's level and coins beside its own, downloads, and
#     then plays level 20 with A's coins;
#   A deletes the account, and B's next start finds it gone (the 403 clean-up).
# The pictures of each dialog land in WORK/pictures.
#   bash AccountTwoProfiles.sh FLASKO FLASKO_SERVER WORK SCRIPTS
set -euo pipefail
FLASKO=$(realpath "$1")
SERVER=$(realpath "$2")
WORK=$(realpath -m "$3")
SCRIPTS=$(realpath "$4")

rm -rf "$WORK"
mkdir -p "$WORK/pictures"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

"$SERVER" serve --data "$WORK/server" --port 0 --quiet >"$WORK/server.out" 2>"$WORK/server.err" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 300); do
  grep -q '^ca: ' "$WORK/server.out" 2>/dev/null && break
  sleep 0.1
done
ROOT=$(sed -n 's/^listening on //p' "$WORK/server.out")
[ -n "$ROOT" ] || { echo "the server did not start:"; cat "$WORK/server.err"; exit 1; }

fail() {
  echo "AccountTwoProfiles: $*" >&2
  exit 1
}

# flasko on one profile against the server; its output (the log included) in WORK/<name>.out.
run() {
  local profile=$1 name=$2
  shift 2
  (cd "$WORK/pictures" && "$FLASKO" --headless --log on --data-dir "$WORK/$profile" \
    --server "$ROOT" --server-ca "$WORK/server/ca.crt" "$@") >"$WORK/$name.out" 2>&1 ||
    fail "$name ended with $? (see $WORK/$name.out)"
}
saw() {
  grep -qF -- "$2" "$WORK/$1.out" || fail "$1: no '$2' (see $WORK/$1.out)"
}
event() {
  grep -q "\"event\":\"$2\"" "$WORK/$1/firebase_events.jsonl" || fail "profile $1 sent no $2"
}
coins_after_bot() {
  sed -n 's/^autoplay: .* \([0-9][0-9]*\) coins$/\1/p' "$WORK/$1.out"
}

# A plays levels 1 to 19 and stands at level 20.
run A a_play --fast --log off --autoplay 19
saw a_play "level 19:"
a_coins=$(coins_after_bot a_play)
[ -n "$a_coins" ] || fail "the bot did not say A's coins"

run A a_upload --script "$SCRIPTS/account/sign_in_and_upload.txt"
event A data_upload_success

# B is a new player at level 1.
run B b_download --script "$SCRIPTS/account/sign_in_and_download.txt"
saw b_download "[Migration] [PanelPopMigrationDetail] cloud: coins $a_coins, level 20, backgrounds 2, tubes 1; local: coins 0, level 1,"
event B data_download_click

# B plays level 20 with A's coins and the level's reward (10, and 5 more without the extra tube).
run B b_play --fast --log off --autoplay 1
saw b_play "level 20:"
b_coins=$(coins_after_bot b_play)
[ "$b_coins" = "$((a_coins + 15))" ] || fail "B has $b_coins coins after level 20, expected $a_coins + 15"

run A a_delete --script "$SCRIPTS/account/delete_account.txt"
event A account_logout_success

run B b_after --script "$SCRIPTS/account/after_delete.txt"
saw b_after "[SyncDataManager] 用户数据被删除，清空本地数据"
echo "AccountTwoProfiles: A uploaded level 20 with $a_coins coins, B downloaded and played it, the deletion reached B"
