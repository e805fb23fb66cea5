#!/usr/bin/env bash
# Builds both editions and installs them for the current user, or under a prefix:
#   scripts/install.sh            VST3 bundles in ~/.vst3, programs in ~/.local/bin,
#                                 desktop entries and icons in ~/.local/share
#   scripts/install.sh /usr/local VST3 bundles in /usr/local/lib/vst3, the rest under /usr/local
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
    prefix=$1
    vst3="lib/vst3"
else
    prefix="$HOME/.local"
    vst3="$HOME/.vst3"
fi

bash scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF \
      -DZARVO_VST3_INSTALL_DIR="$vst3"
cmake --build "$build" --parallel "$(nproc)"
cmake --install "$build" --prefix "$prefix"
