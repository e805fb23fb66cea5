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

// The instruction sets the fast path has kernels for, each including the ones before
// it: none (scalar code with the exact shortcuts), AVX (the resampler's 8-lane float
// sums), AVX2 (noise lanes, output lanes, the resampler's main-pair kernels) and
// AVX-512 with its VL part (the AVX-512 forms of those).
enum class InstructionSet { scalar, avx, avx2, avx512 };

// The widest set this processor and its operating system run.
InstructionSet widestInstructionSet();

// The set the fast path uses: engines pick their kernels by it when they take the fast
// path, resamplers when they are prepared. The widest set unless limited.
InstructionSet instructionSet();

// Limits the set for the engines and resamplers that take the fast path or are prepared
// afterwards (a set wider than the processor runs gives the widest), so that one
// processor can compare every kernel choice. For tests and tools; call it while no other
// thread sets an engine or resampler up.
void limitInstructionSet(InstructionSet set);

// True when the environment variable ZARVO_REFERENCE_PATH is set to anything but ""
// or "0": every engine and resampler made afterwards then starts on the reference
// path, so a whole test run can exercise it. Read once per process.
bool referencePathForced();

} // namespace zarvo
