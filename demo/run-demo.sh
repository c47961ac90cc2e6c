#!/bin/sh
# Runs the demo end to end: starts kxserve on loopback (content v2, the configuration reply and
# the game server), runs the application package in the headless runner against a data
# directory, stops the server and prints where the log file is and what was downloaded.
# usage: run-demo.sh BUILD_DIR [--data DIR] [--seconds S] [--audio-out] [-- RUNNER_OPTION...]
# Without --data a fresh temporary data directory is used. With --audio-out the mixed sound is
# written next to the log files, as DIR/Log/demo-audio.wav. What follows "--" goes to kxshell
# (e.g. -- --lua-dir DIR --live-reload). Exits with the runner's status.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: run-demo.sh BUILD_DIR [--data DIR] [--seconds S] [--audio-out] [-- RUNNER_OPTION...]" >&2; exit 2; }
build=$1
shift
data=""
seconds=60
audio=0
while [ $# -gt 0 ]; do
    case "$1" in
        --audio-out) audio=1; shift ;;
        --) shift; break ;;
        --data|--seconds)
            [ $# -ge 2 ] || { echo "run-demo.sh: $1 needs a value" >&2; exit 2; }
            [ "$1" = --data ] && data=$2 || seconds=$2
            shift 2
            ;;
        *) echo "run-demo.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
done

runner="$build/tools/kxshell/kxshell"
server="$build/tools/kxserve/kxserve"
content="$build/demo"
for need in "$runner" "$server" "$content/kxdemo.apk"; do
    [ -e "$need" ] || { echo "run-demo.sh: $need is missing (build first)" >&2; exit 2; }
done
[ -n "$data" ] || data=$(mktemp -d "${TMPDIR:-/tmp}/kx-demo.XXXXXX")
mkdir -p "$data"

serverLog=$(mktemp "${TMPDIR:-/tmp}/kxserve.XXXXXX")
"$server" --root "$content/server" --http 127.0.0.1:0 --game 127.0.0.1:0 \
    --config "$here/server/config.json" --replies "$here/server/replies.json" >"$serverLog" 2>&1 &
serverPid=$!
stop_server() {
    kill "$serverPid" 2>/dev/null || true
    wait "$serverPid" 2>/dev/null || true
    rm -f "$serverLog"
}
trap stop_server EXIT INT TERM

# "kxserve: http http://127.0.0.1:PORT/ port PORT" then "kxserve: ready".
tries=0
until grep -q "^kxserve: ready" "$serverLog"; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$serverPid" 2>/dev/null; then
        cat "$serverLog" >&2
        echo "run-demo.sh: kxserve did not start" >&2
        exit 3
    fi
    sleep 0.1
done
httpUrl=$(sed -n 's/^kxserve: http \(http:[^ ]*\) port .*/\1/p' "$serverLog")

# "CRC SIZE NAME" per downloaded file, to tell what this run fetched.
bundles() { [ -d "$data/Bundles" ] && (cd "$data/Bundles" && find . -maxdepth 1 -type f -exec cksum {} + | sort -k3) || true; }
logsBefore=$(ls "$data/Log" 2>/dev/null || true)
bundlesBefore=$(bundles)
status=0
# What came after "--" is still in "$@"; the demo's options are added to it.
set -- "$@" --app "$content/kxdemo.apk" --data "$data" --seconds "$seconds" --setting "config.host=${httpUrl}config"
if [ "$audio" = 1 ]; then
    mkdir -p "$data/Log"
    set -- "$@" --audio-out "$data/Log/demo-audio.wav"
fi
"$runner" "$@" || status=$?

echo
echo "== demo summary (runner exit status $status)"
echo "data directory: $data"
for log in "$data"/Log/*; do
    [ -e "$log" ] || continue
    case "$log" in *.wav) continue ;; esac
    case " $logsBefore " in *" $(basename "$log") "*) continue ;; esac
    echo "log file: $log"
done
if [ "$audio" = 1 ]; then
    echo "audio file: $data/Log/demo-audio.wav ($(sox --i -d "$data/Log/demo-audio.wav" 2>/dev/null || echo "unreadable"))"
fi
echo "downloaded by this run into $data/Bundles:"
fetched=$(bundles | while read -r crc size name; do
    echo "$bundlesBefore" | grep -qx "$crc $size $name" || printf '  %8s bytes  %s\n' "$size" "${name#./}"
done)
echo "${fetched:-  nothing (the content was up to date)}"
exit "$status"
