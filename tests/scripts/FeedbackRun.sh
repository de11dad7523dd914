#!/usr/bin/env bash
# A player rates four stars, fills in the feedback form and sends it to a real flasko-server: the
# server then holds exactly that feedback. The same run with the server stopped shows the failure
# toast and keeps the form filled in (the scripts check what the screen shows). With the server
# frozen (it takes connections and never answers) the game quits while its requests travel.
#   bash FeedbackRun.sh FLASKO FLASKO_SERVER SCRIPTS_FOLDER OUT_FOLDER
set -euo pipefail
flasko=$1
server=$2
scripts=$3
out=$4

rm -rf "$out"
mkdir -p "$out"
cd "$out"

"$server" serve --data "$out/server" --port 0 --quiet >"$out/server.out" 2>"$out/server.log" &
pid=$!
stop_server() {
    if [ -n "${pid:-}" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=
    fi
}
trap stop_server EXIT
for _ in $(seq 1 300); do
    [ "$(wc -l <"$out/server.out")" -ge 2 ] && break
    sleep 0.1
done
root=$(sed -n 's/^listening on //p' "$out/server.out")
ca=$(sed -n 's/^ca: //p' "$out/server.out")
if [ -z "$root" ] || [ -z "$ca" ]; then
    echo "flasko-server did not start:" >&2
    cat "$out/server.log" >&2
    exit 1
fi

game() {
    "$flasko" --headless --lang en --log off --level 12 --data-dir "$out/$1" --server "$root" --server-ca "$ca" \
        --script "$scripts/$2"
}

game sent feedback_sent.txt
list=$("$server" feedback list --data "$out/server")
count=$(printf '%s\n' "$list" | grep -c . || true)
if [ "$count" != 1 ]; then
    echo "the server holds $count feedback entries instead of 1:" >&2
    printf '%s\n' "$list" >&2
    exit 1
fi
for part in '"option":[{"title":"1","answer":["Levels are too hard","Bugs or crashes"]}]' \
    '"content":[{"title":"1","answer":["The pour stops halfway on level 12 when I tap quickly."]}]' \
    '"email":"player@example.org"' '"language":"EN"' '\"lv\":12'; do
    if ! printf '%s\n' "$list" | grep -qF -- "$part"; then
        echo "the stored feedback lacks $part:" >&2
        printf '%s\n' "$list" >&2
        exit 1
    fi
done

# Frozen, the server still takes connections (the kernel queues them) but never answers: the
# feedback and the remote-config fetch are in flight at quit. The same run against the stopped
# server (its requests fail at once) sets the pace of this machine; the feedback's own timeout is
# 20 s, so a quit that waited for it would take that much longer.
timed() {
    local start
    start=$(date +%s%N)
    game "$@" >&2
    echo $((($(date +%s%N) - start) / 1000000))
}
kill -STOP "$pid"
hung_ms=$(timed hung feedback_hung.txt)
kill -CONT "$pid"

stop_server
game unsent feedback_unsent.txt
refused_ms=$(timed refused feedback_hung.txt)
if [ $((hung_ms - refused_ms)) -ge 5000 ]; then
    echo "quitting with requests in flight took $hung_ms ms against $refused_ms ms with none: the exit waited" >&2
    exit 1
fi
echo "feedback stored once; without the server the form stayed filled in;" \
    "a quit with requests in flight took $hung_ms ms, $refused_ms ms with none"
