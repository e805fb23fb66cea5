/*
 * Runs the six channels' output work through vector kernels where the build allows, and through
 * the scalar units elsewhere. On x86-64 the same kernel text is compiled twice, into one namespace
 * per instruction set, and each entry point forwards to the copy its LaneSet argument names. The
 * other branch defines the same functions with the set ignored, so callers are written once for
 * both.
 */
#include "engine/OutputLanes.h"

#include "engine/ChannelPath.h"
#include "engine/FixedPoint.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZARVO_OUTPUT_LANES 1
#endif

namespace zarvo {

#ifdef ZARVO_OUTPUT_LANES

// The kernels, built once for each instruction set; nothing here runs unless the
// engine found vectorLanesAvailable().
namespace {

#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
// The kernel text reads this as a constant of its build. It is undefined after the include so that
// the second inclusion can define it as 1.
#define ZARVO_LANES_EVEX 0
#include "engine/OutputLaneKernels.inc"
#undef ZARVO_LANES_EVEX
} // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512vl")
namespace avx512 {
#define ZARVO_LANES_EVEX 1
#include "engine/OutputLaneKernels.inc"
#undef ZARVO_LANES_EVEX
} // namespace avx512
#pragma GCC pop_options

} // namespace

LaneSet bestLaneSet()
{
    // The processor is asked once, on the first call. Both features are required because the
    // avx512 copy is compiled for both. A false result does not prove AVX2 is present; the caller
    // must have established that.
    static const bool evex = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512vl") != 0;
    return evex ? LaneSet::avx512 : LaneSet::avx2;
}

void channelPathLanes(const ChannelPathInputs& in, std::array<Distortion, numChannels>& distortions,
                      std::array<Equalizer, numChannels>& equalizers, std::array<int64_t, numChannels>& outputs,
                      ChannelTaps* taps, LaneSet set)
{
    // The set is not checked against the processor here: naming avx512 where it is lacking would
    // execute illegal instructions.
    if (set == LaneSet::avx512)
        avx512::channelPaths(in, distortions, equalizers, outputs, taps);
    else
        avx2::channelPaths(in, distortions, equalizers, outputs, taps);
}

void mixLanes(const Mixer& mixer, const std::array<int64_t, numChannels>& v,
              const std::array<int32_t, numChannels>& bus, std::span<int32_t, numOutputs> out, LaneSet set)
{
    if (set == LaneSet::avx512)
        avx512::mix(mixer, v, bus, out);
    else
        avx2::mix(mixer, v, bus, out);
}

void clickLanes(std::array<ClickVoice, numChannels>& clicks, const std::array<int32_t, numChannels>& noise, LaneSet set)
{
    if (set == LaneSet::avx512)
        avx512::clicks(clicks, noise);
    else
        avx2::clicks(clicks, noise);
}

void smoothLanes(Mixer& mixer, LaneSet set)
{
    // Timed control takes the scalar route whatever the set, so the smoothing kernels run only
    // while it is off.
    if (mixer.timedControl)
        mixer.smooth();
    else if (set == LaneSet::avx512)
        avx512::smooth(mixer);
    else
        avx2::smooth(mixer);
}

#else // no vector lanes on this processor family: the scalar units

// This value merely fills the default arguments, as the functions below never read their LaneSet.
LaneSet bestLaneSet() { return LaneSet::avx2; }

void channelPathLanes(const ChannelPathInputs& in, std::array<Distortion, numChannels>& distortions,
                      std::array<Equalizer, numChannels>& equalizers, std::array<int64_t, numChannels>& outputs,
                      ChannelTaps* taps, LaneSet)
{
    for (size_t c = 0; c < numChannels; ++c) {
        const ChannelStages s =
            channelPath(in.tone[c], in.noise[c], in.noiseShift[c], in.click[c], distortions[c], equalizers[c]);
        outputs[c] = s.output;
        // Taps are grouped by stage, then channel: channel 2's distorted value lands at 2 + 12 =
        // 14.
        if (taps != nullptr) {
            (*taps)[c] = s.sum;
            (*taps)[c + 6] = s.shaped;
            (*taps)[c + 12] = s.distorted;
            (*taps)[c + 18] = s.clicked;
            (*taps)[c + 24] = s.output;
        }
    }
}

void mixLanes(const Mixer& mixer, const std::array<int64_t, numChannels>& v,
              const std::array<int32_t, numChannels>& bus, std::span<int32_t, numOutputs> out, LaneSet)
{
    mixer.mix(v, bus, out);
}

void clickLanes(std::array<ClickVoice, numChannels>& clicks, const std::array<int32_t, numChannels>& noise, LaneSet)
{
    for (size_t c = 0; c < numChannels; ++c)
        clicks[c].tick(noise[c]);
}

// No test of timedControl is needed, since both cases go to the same scalar call.
void smoothLanes(Mixer& mixer, LaneSet) { mixer.smooth(); }

#endif

} // namespace zarvo
