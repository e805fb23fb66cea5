#!/usr/bin/env bash
# Runs a command on a virtual display of its own, large enough for the biggest editor
# window (2880 x 1800) to be on screen whole. Test programs wrapped by ctest use it.
# Many run at once: each starts its search for a free display number at one of its own
# (xvfb-run -a alone starts every search at 99, and two servers racing for one number
# can leave a client talking to the other's server without its cookie).
exec xvfb-run -a -n $((100 + $$ % 20000)) -s "-screen 0 3000x1900x24 -nolisten tcp" "$@"
