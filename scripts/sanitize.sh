#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in its own
# build folder and runs every test there. Any sanitizer report fails the test that
# caused it. Usage: scripts/sanitize.sh [jobs]   (default 6)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=${1:-6}
build=${ZARVO_SANITIZE_BUILD_DIR:-build/sanitize}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# JUCE opens the X11 libraries at run time and closes them at shut-down, before the
# leak check runs: what they still hold then (their own caches, nothing of ours) would
# be reported as leaks from an unknown module. Linked in, they stay loaded until the
# end and their memory stays reachable, so no suppression is needed.
x11="-Wl,--no-as-needed -l:libX11.so.6 -l:libXext.so.6 -l:libXcursor.so.1 -l:libXinerama.so.1 -l:libXrandr.so.2 -Wl,--as-needed"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DZARVO_BUILD_BENCH=OFF \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined $x11" \
      -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
      -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 1800
