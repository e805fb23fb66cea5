#!/usr/bin/env bash
# Builds both plug-ins and the VST3 host tests with AddressSanitizer (and JUCE's debug
# assertions and leak detector) in their own folder, then runs the host tests on a
# virtual display. Not part of the CI run: the debug build of JUCE takes a while.
# Fails on a sanitizer report, a JUCE assertion or a leaked JUCE object.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${ZARVO_ASAN_BUILD_DIR:-build/asan}
flags="-fsanitize=address -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
      -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address \
      -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address \
      -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=address
cmake --build "$build" --parallel "${ZARVO_JOBS:-$(nproc)}" --target zarvo_vst3_host_tests

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ASAN_OPTIONS=detect_leaks=1 tests/support/with_xvfb.sh "$build/tests/plugin/zarvo_vst3_host_tests" 2>&1 | tee "$log" || status=$?
if grep -q -E "JUCE Assertion failure|Leaked objects detected" "$log"; then
    echo "JUCE reported an assertion or a leak" >&2
    status=1
fi
exit "$status"
