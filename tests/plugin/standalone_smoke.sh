#!/usr/bin/env bash
# Starts a standalone program under a virtual display, waits for its window, asks it
# to close, and expects a clean exit. Usage: standalone_smoke.sh <program> <window title>
set -u
program=$1
title=$2

if [ -z "${ZARVO_SMOKE_INSIDE_XVFB:-}" ]; then
    export ZARVO_SMOKE_INSIDE_XVFB=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" "$program" 2> "$home/stderr.txt" &
pid=$!
/usr/bin/python3 "$(dirname "$0")/close_window.py" "$title" 30
closed=$?
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "program did not exit after its window was closed" >&2
    kill -9 "$pid"
    exit 1
fi
wait "$pid"
status=$?
grep -v BadAtom "$home/stderr.txt" >&2 || true
[ "$closed" -eq 0 ] || exit 1
echo "exit status $status"
exit "$status"
