#!/usr/bin/env bash
# Starts a standalone program under a virtual display with window widths stored in the
# per-user "Interface.settings" (1200 for the full edition, 1000 for the Single one),
# waits for its window, checks that it shows the editor at the stored width and the
# editor's aspect (1.6), clicks the window's close button as a user would, and expects a
# clean exit.
# Usage: standalone_smoke.sh <program> <window title> <expected editor width>
# With ZARVO_SMOKE_SCREENSHOT=<file.png> set, the screen is saved there before the close.
set -u
program=$1
title=$2
width=$3

if [ -z "${ZARVO_SMOKE_INSIDE_XVFB:-}" ]; then
    export ZARVO_SMOKE_INSIDE_XVFB=1
    exec "$(dirname "$0")/../support/with_xvfb.sh" "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
settings="$home/.config/Orvane Bramwyn/Zarvo Drums"
mkdir -p "$settings"
cat > "$settings/Interface.settings" <<'END'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="width" val="1200"/>
  <VALUE name="widthSingle" val="1000"/>
</PROPERTIES>
END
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
# The window may still move or take its stored size after it appears (slowly on a loaded
# machine): wait until its geometry holds still before looking at it or clicking.
geometry() { xdotool getwindowgeometry --shell "$window" 2>/dev/null; }
last=""
for _ in $(seq 1 40); do
    sleep 0.5
    now=$(geometry)
    [ -n "$now" ] && [ "$now" = "$last" ] && break
    last=$now
done
sleep 0.5
if [ -n "${ZARVO_SMOKE_SCREENSHOT:-}" ]; then
    import -window root "$ZARVO_SMOKE_SCREENSHOT"
fi

# The window draws its own frame around the editor: a border on each side and a title
# bar on top. What is left must be the editor at the stored width and 1.6 aspect.
eval "$(geometry)"
height=$(( (width * 5 + 4) / 8 ))
border=$(( (WIDTH - width) / 2 ))
titlebar=$(( HEIGHT - height - 2 * border ))
if [ "$border" -lt 0 ] || [ "$border" -gt 8 ] || [ "$titlebar" -lt 0 ] || [ "$titlebar" -gt 40 ]; then
    echo "window is ${WIDTH} x ${HEIGHT}: no editor of ${width} x ${height} inside" >&2
    kill -9 "$pid"
    exit 1
fi

# The close button sits in the title bar's top right corner. A click that lands before
# the window takes input is lost, so a user would click again.
for attempt in 1 2 3; do
    eval "$(geometry)"
    xdotool mousemove $((X + WIDTH - 12)) $((Y + 12)) click 1
    for _ in $(seq 1 40); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.25
    done
    kill -0 "$pid" 2>/dev/null || break
done
if kill -0 "$pid" 2>/dev/null; then
    echo "program did not exit after its close button was clicked $attempt times" >&2
    kill -9 "$pid"
    exit 1
fi
[ "$attempt" -gt 1 ] && echo "closed at click $attempt"
wait "$pid"
status=$?
grep -v BadAtom "$home/stderr.txt" >&2 || true
echo "exit status $status"
exit "$status"
