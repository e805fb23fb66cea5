#!/usr/bin/python3
"""Asks a window to close the way a window manager would (WM_DELETE_WINDOW)."""
import sys
import time

from Xlib import X, display, protocol


def find(d, title):
    stack = [d.screen().root]
    while stack:
        window = stack.pop()
        try:
            name = window.get_wm_name()
        except Exception:
            name = None
        if name and title in str(name):
            return window
        try:
            stack.extend(window.query_tree().children)
        except Exception:
            pass
    return None


def main():
    title, timeout = sys.argv[1], float(sys.argv[2])
    d = display.Display()
    deadline = time.time() + timeout
    window = None
    while window is None and time.time() < deadline:
        window = find(d, title)
        if window is None:
            time.sleep(0.25)
    if window is None:
        print(f"no window titled {title!r} appeared", file=sys.stderr)
        return 1
    print(f"window {title!r} is up", flush=True)
    time.sleep(1.0)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    d.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
