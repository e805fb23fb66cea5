#!/usr/bin/env bash
# Builds both editions and installs them for the current user, or under a prefix:
#   scripts/install.sh            VST3 bundles in ~/.vst3, programs in ~/.local/bin,
#                                 desktop entries and icons in ~/.local/share
#   scripts/install.sh /usr/local VST3 bundles in /usr/local/lib/vst3, the rest under /usr/local
# ZARVO_INSTALL_BUILD=<folder> installs a build that already exists there instead of
# configuring and building build/release (the install test uses it).
set -euo pipefail

if [ $# -gt 0 ]; then
    prefix=$(realpath -m -- "$1")
    vst3=""
else
    prefix="$HOME/.local"
    vst3="$HOME/.vst3"
fi
cd "$(dirname "$0")/.."

build=${ZARVO_INSTALL_BUILD:-}
if [ -z "$build" ]; then
    bash scripts/install-deps.sh
    build=build/release
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVO_BUILD_TESTS=OFF -DZARVO_BUILD_BENCH=OFF
    cmake --build "$build" --parallel "$(nproc)"
fi
# The bundles' folder is chosen when installing, so one build serves both kinds of install.
ZARVO_VST3_DIR="$vst3" cmake --install "$build" --prefix "$prefix"
