#!/usr/bin/env bash
# Installs what is needed, builds both editions (standalone and VST3) and starts the
# full edition's standalone program. Needs a display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"
exec "$build/ZarvoDrums_artefacts/Release/Standalone/Zarvo Drums" "$@"
