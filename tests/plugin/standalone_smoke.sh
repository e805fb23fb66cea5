#!/usr/bin/env bash
# Starts a standalone program under a virtual display, waits for its window, clicks the
# window's close button as a user would, and expects a clean exit.
# Usage: standalone_smoke.sh <program> <window title>
set -u
program=$1
title=$2

if [ -z "${ZARVO_SMOKE_INSIDE_XVFB:-}" ]; then
    export ZARVO_SMOKE_INSIDE_XVFB=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" ORVANEBRAMWYN_NO_UPDATE_CHECK=1 "$program" 2> "$home/stderr.txt" &
pid=$!

window=""
for _ in $(seq 1 120); do
    window=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
done
if [ -z "$window" ]; then
    echo "no window titled '$title' appeared" >&2
    kill -9 "$pid" 2>/dev/null
    exit 1
fi
sleep 1

# The window draws its own title bar; its close button sits in the top right corner.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 12)) $((Y + 12)) click 1

for _ in $(seq 1 80); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
done
if kill -0 "$pid" 2>/dev/null; then
    echo "program did not exit after its close button was clicked" >&2
    kill -9 "$pid"
    exit 1
fi
wait "$pid"
status=$?
grep -v BadAtom "$home/stderr.txt" >&2 || true
echo "exit status $status"
exit "$status"
