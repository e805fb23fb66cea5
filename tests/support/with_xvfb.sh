#!/usr/bin/env bash
# Runs a command on a virtual display of its own, large enough for the biggest editor
# window (2880 x 1800) to be on screen whole. Test programs wrapped by ctest use it.
exec xvfb-run -a -s "-screen 0 3000x1900x24 -nolisten tcp" "$@"
