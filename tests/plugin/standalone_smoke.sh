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
# The window draws its own frame around the editor: a border on each side and a title
# bar on top. What is left must be the editor at the stored width and 1.6 aspect. The
# program may still be sizing and placing its window: wait for that to settle.
height=$(( (width * 5 + 4) / 8 ))
fits() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    border=$(( (WIDTH - width) / 2 ))
    titlebar=$(( HEIGHT - height - 2 * border ))
    [ "$border" -ge 0 ] && [ "$border" -le 8 ] && [ "$titlebar" -ge 0 ] && [ "$titlebar" -le 40 ]
}
for _ in $(seq 1 80); do
    fits && break
    sleep 0.25
done
if ! fits; then
    echo "window is ${WIDTH} x ${HEIGHT}: no editor of ${width} x ${height} inside" >&2
    kill -9 "$pid"
    exit 1
fi
sleep 1
if [ -n "${ZARVO_SMOKE_SCREENSHOT:-}" ]; then
    import -window root "$ZARVO_SMOKE_SCREENSHOT"
fi

# The close button sits in the title bar's top right corner. On a loaded machine a
# synthetic click can get lost while the program is busy: click again, as a user would.
for attempt in 1 2 3; do
    eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
    xdotool mousemove $((X + WIDTH - 12)) $((Y + 12)) click 1 2>/dev/null
    for _ in $(seq 1 40); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.25
    done
    kill -0 "$pid" 2>/dev/null || break
    echo "still running after click $attempt on its close button" >&2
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
