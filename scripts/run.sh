#!/usr/bin/env bash
# Installs what is needed, builds both editions (standalone and VST3) and starts the
# full edition's standalone program. Needs a display.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The program opens a window, and there is no display here (DISPLAY is not set)." >&2
    echo "Run this from a desktop session, or build and test without one: ./scripts/test.sh" >&2
    exit 1
fi

bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"
exec "$build/ZarvoDrums_artefacts/Release/Standalone/Zarvo Drums" "$@"
