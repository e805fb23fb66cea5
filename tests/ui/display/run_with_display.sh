#!/usr/bin/env bash
# Runs a test program on a virtual display of its own, so real windows, dialogs and the
# clipboard work and nothing reaches the developer's screen.
# Usage: run_with_display.sh <program> [arguments...]
set -u
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
