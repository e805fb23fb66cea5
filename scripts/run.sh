#!/usr/bin/env bash
# Installs what is needed, builds the full edition and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)"
exec "$build/tools/zarvo_render" "$@"
