#pragma once

namespace zarvo {

// Which code does the engine's per-sample work. The reference path is the plain
// scalar code, written operation by operation; the fast path adds exact shortcuts for
// silence, precomputed resampler tap sets and, where the processor has AVX2, vector
// kernels for the resampler's main pair, the six noise channels' filters (NoiseLanes)
// and the six channels' output work (OutputLanes). Both give the same output bits; the
// reference path stays so tests can prove it and processors without AVX2 still run.

// Whether this processor and its operating system run AVX2.
bool vectorLanesAvailable();

// True when the environment variable ZARVO_REFERENCE_PATH is set to anything but ""
// or "0": every engine and resampler made afterwards then starts on the reference
// path, so a whole test run can exercise it. Read once per process.
bool referencePathForced();

} // namespace zarvo
