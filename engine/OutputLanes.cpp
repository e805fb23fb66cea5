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

// Everything below runs only where the processor has AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

// Channels go four to a register: 0..3, then 4 and 5 in the low two lanes of a second
// one (N = 2), whose upper lanes hold zeros and are never stored. A value that fits 32
// bits may sit in a lane's low half only, as the multiplier reads nothing else; values
// kept or stored are sign-extended to the whole lane.

template <int N>
__m256i loadWide(const int64_t* p)
{
    if constexpr (N == 4)
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    else
        return _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

template <int N>
__m128i loadNarrow32(const int32_t* p)
{
    if constexpr (N == 4)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    else
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

template <int N>
__m256i loadNarrow(const int32_t* p)
{
    return _mm256_cvtepi32_epi64(loadNarrow32<N>(p));
}

template <int N>
void storeWide(int64_t* p, __m256i v)
{
    if constexpr (N == 4)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
}

__m256i all(int64_t v) { return _mm256_set1_epi64x(v); }

// Arithmetic shift right by n (1..63), from the logical one: the sign bit, moved down
// to bit 63 - n, is flipped and subtracted back out.
template <int n>
__m256i shiftDown(__m256i v)
{
    const __m256i sign = all(int64_t{1} << (63 - n));
    return _mm256_sub_epi64(_mm256_xor_si256(_mm256_srli_epi64(v, n), sign), sign);
}

// The same by a count per lane (0..63).
__m256i shiftDownBy(__m256i v, __m256i counts)
{
    const __m256i sign = _mm256_srlv_epi64(all(INT64_MIN), counts);
    return _mm256_sub_epi64(_mm256_xor_si256(_mm256_srlv_epi64(v, counts), sign), sign);
}

__m256i clamp64(__m256i v, int64_t lo, int64_t hi)
{
    v = _mm256_blendv_epi8(v, all(hi), _mm256_cmpgt_epi64(v, all(hi)));
    return _mm256_blendv_epi8(v, all(lo), _mm256_cmpgt_epi64(all(lo), v));
}

__m256i saturate40(__m256i v) { return clamp64(v, accMin, accMax); }

// The low halves clamped to a Q15 value (the high halves are left meaningless).
__m256i clampLowQ15(__m256i v)
{
    return _mm256_max_epi32(_mm256_min_epi32(v, all(32767)), all(-32768));
}

// The low half of each lane sign-extended over the whole lane.
__m256i widenLow(__m256i v)
{
    const __m256i signs = _mm256_shuffle_epi32(_mm256_srai_epi32(v, 31), _MM_SHUFFLE(2, 2, 0, 0));
    return _mm256_blend_epi32(v, signs, 0xAA);
}

__m256i times(__m256i a, __m256i b) { return _mm256_mul_epi32(a, b); }

// wordTimesQ15 of values that fit 32 bits: (word * q * 2) >> 16 is (word * q) >> 15.
__m256i wordTimesQ15(__m256i word, __m256i q) { return shiftDown<15>(times(word, q)); }

// wmulQ15 of a value below 2^47: the low 16 bits and the clamped high half, each times q.
__m256i wmulQ15(__m256i word, __m256i q)
{
    const __m256i low = _mm256_and_si256(word, all(0xFFFF));
    // The high half fits 32 bits, so the logical shift leaves it whole in the low half.
    const __m256i high = clampLowQ15(_mm256_srli_epi64(word, 16));
    return _mm256_add_epi64(wordTimesQ15(low, q), _mm256_slli_epi64(times(high, q), 1));
}

// packInRange of an accumulator below 2^47, sign-extended.
__m256i packInRange(__m256i acc)
{
    const __m256i high = _mm256_slli_epi32(clampLowQ15(_mm256_srli_epi64(acc, 16)), 16);
    return widenLow(_mm256_or_si256(high, _mm256_and_si256(acc, all(0xFFFF))));
}

// pack: as packInRange, with the 40-bit limits giving the word's limits.
__m256i pack(__m256i acc)
{
    const __m256i inside = packInRange(acc);
    const __m256i top = _mm256_blendv_epi8(inside, all(INT32_MAX), _mm256_cmpgt_epi64(acc, all(accMax - 1)));
    return _mm256_blendv_epi8(top, all(INT32_MIN), _mm256_cmpgt_epi64(all(accMin + 1), acc));
}

// rnd of an accumulator below 2^46, in the low halves (ties to even as in rnd).
__m256i roundLow(__m256i acc)
{
    const __m256i kept = _mm256_and_si256(_mm256_srli_epi64(acc, 16), all(1));
    return clampLowQ15(_mm256_srli_epi64(_mm256_add_epi64(acc, _mm256_add_epi64(kept, all(0x7FFF))), 16));
}

__m256i twice(__m256i v) { return _mm256_slli_epi64(v, 1); }

// A lane's upper int32 moved down to its low half.
__m256i upper(__m256i v) { return _mm256_srli_epi64(v, 32); }

// ---- Channel sum -------------------------------------------------------------------------

// u = sat40(tone + noiseTerm(noise, shift)) as noiseTerm defines it; the counts are
// worked out on 32-bit shifts, where the shift's whole range is safe.
template <int N>
__m256i channelSum(const ChannelPathInputs& in, size_t first)
{
    const __m128i shift = loadNarrow32<N>(&in.noiseShift[first]);
    const __m256i noise = loadNarrow<N>(&in.noise[first]);
    const __m256i down = _mm256_cvtepi32_epi64(_mm_min_epi32(_mm_max_epi32(shift, _mm_setzero_si128()),
                                                             _mm_set1_epi32(63)));
    const __m256i up = _mm256_cvtepi32_epi64(_mm_sub_epi32(_mm_set1_epi32(16), _mm_max_epi32(shift, _mm_set1_epi32(-24))));
    const __m256i negative = _mm256_cvtepi32_epi64(_mm_cmplt_epi32(shift, _mm_setzero_si128()));
    const __m256i shiftedDown = shiftDownBy(_mm256_slli_epi64(noise, 16), down);
    const __m256i shiftedUp = saturate40(_mm256_sllv_epi64(noise, up));
    const __m256i term = _mm256_blendv_epi8(shiftedDown, shiftedUp, negative);
    return saturate40(_mm256_add_epi64(loadWide<N>(&in.tone[first]), term));
}

// ---- Equalizer ---------------------------------------------------------------------------

// The equalizers' fields as lanes: each Equalizer is four 64-bit words
// (centre|width, bandGain|dryGain, low, band), transposed four channels at a time.
struct EqualizerLanes {
    __m256i centre, width, bandGain, dryGain, low, band;
};

static_assert(sizeof(Equalizer) == 32 && offsetof(Equalizer, widthCoef) == 4 && offsetof(Equalizer, bandGain) == 8 &&
              offsetof(Equalizer, dryGain) == 12 && offsetof(Equalizer, low) == 16 && offsetof(Equalizer, band) == 24);

__m256i loadRow(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }

template <int N>
EqualizerLanes loadEqualizers(const Equalizer* eq)
{
    const __m256i r0 = loadRow(eq), r1 = loadRow(eq + 1);
    const __m256i r2 = N == 4 ? loadRow(eq + 2) : _mm256_setzero_si256();
    const __m256i r3 = N == 4 ? loadRow(eq + 3) : _mm256_setzero_si256();
    const __m256i a = _mm256_unpacklo_epi64(r0, r1), b = _mm256_unpackhi_epi64(r0, r1);
    const __m256i c = _mm256_unpacklo_epi64(r2, r3), d = _mm256_unpackhi_epi64(r2, r3);
    const __m256i coefs = _mm256_permute2x128_si256(a, c, 0x20);
    const __m256i gains = _mm256_permute2x128_si256(b, d, 0x20);
    return {coefs,
            upper(coefs),
            gains,
            upper(gains),
            _mm256_permute2x128_si256(a, c, 0x31),
            _mm256_permute2x128_si256(b, d, 0x31)};
}

template <int N>
void storeEqualizerStates(Equalizer* eq, __m256i low, __m256i band)
{
    const __m256i even = _mm256_unpacklo_epi64(low, band); // channel 0 | channel 2
    const __m256i odd = _mm256_unpackhi_epi64(low, band);  // channel 1 | channel 3
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&eq[0].low), _mm256_castsi256_si128(even));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&eq[1].low), _mm256_castsi256_si128(odd));
    if constexpr (N == 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&eq[2].low), _mm256_extracti128_si256(even, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&eq[3].low), _mm256_extracti128_si256(odd, 1));
    }
}

// Equalizer::process, whose ranges (words in, Q15 coefficients) hold here as well.
// Its shortcut for a resting filter needs no lane of its own: with input and state 0
// every step below gives 0.
template <int N>
__m256i equalize(Equalizer* eq, __m256i x)
{
    const EqualizerLanes e = loadEqualizers<N>(eq);
    const __m256i m = _mm256_add_epi64(e.low, twice(wordTimesQ15(e.band, e.centre)));
    const __m256i u = _mm256_add_epi64(twice(wordTimesQ15(e.band, e.width)), m);
    const __m256i bandNext = _mm256_add_epi64(twice(wmulQ15(_mm256_sub_epi64(x, u), e.centre)), e.band);
    const __m256i y = _mm256_add_epi64(wmulQ15(_mm256_add_epi64(e.band, bandNext), e.bandGain),
                                       wordTimesQ15(x, e.dryGain));
    storeEqualizerStates<N>(eq, packInRange(m), packInRange(bandNext));
    return packInRange(y);
}

// ---- Click ------------------------------------------------------------------------------

// The click fields a tick reads, g0 .. pulse, lie in one run of eight int32.
static_assert(offsetof(ClickVoice, g1) == offsetof(ClickVoice, g0) + 4 &&
              offsetof(ClickVoice, g2) == offsetof(ClickVoice, g0) + 8 &&
              offsetof(ClickVoice, toneAmp) == offsetof(ClickVoice, g0) + 12 &&
              offsetof(ClickVoice, noiseAmp) == offsetof(ClickVoice, g0) + 16 &&
              offsetof(ClickVoice, previousExcitation) == offsetof(ClickVoice, g0) + 20 &&
              offsetof(ClickVoice, output) == offsetof(ClickVoice, g0) + 24 &&
              offsetof(ClickVoice, pulse) == offsetof(ClickVoice, g0) + 28);

template <int N>
void tickClicks(ClickVoice* clicks, const int32_t* noiseSamples)
{
    const __m256i r0 = loadRow(&clicks[0].g0), r1 = loadRow(&clicks[1].g0);
    const __m256i r2 = N == 4 ? loadRow(&clicks[2].g0) : _mm256_setzero_si256();
    const __m256i r3 = N == 4 ? loadRow(&clicks[3].g0) : _mm256_setzero_si256();
    const __m256i a = _mm256_unpacklo_epi64(r0, r1), b = _mm256_unpackhi_epi64(r0, r1);
    const __m256i c = _mm256_unpacklo_epi64(r2, r3), d = _mm256_unpackhi_epi64(r2, r3);
    const __m256i g0g1 = _mm256_permute2x128_si256(a, c, 0x20);
    const __m256i g2Tone = _mm256_permute2x128_si256(b, d, 0x20);
    const __m256i noiseExcitation = _mm256_permute2x128_si256(a, c, 0x31);
    const __m256i outputPulse = _mm256_permute2x128_si256(b, d, 0x31);
    const __m256i toneSum = N == 4 ? _mm256_setr_epi64x(clicks[0].toneSum, clicks[1].toneSum, clicks[2].toneSum,
                                                        clicks[3].toneSum)
                                   : _mm256_setr_epi64x(clicks[0].toneSum, clicks[1].toneSum, 0, 0);

    const __m256i tonal = twice(_mm256_add_epi64(times(upper(g2Tone), toneSum),
                                                 times(upper(outputPulse), all(32768))));
    const __m256i e = roundLow(_mm256_add_epi64(tonal, twice(times(noiseExcitation, loadNarrow<N>(noiseSamples)))));
    const __m256i fed = twice(_mm256_add_epi64(times(upper(noiseExcitation), upper(g0g1)), times(g0g1, e)));
    const __m256i output = roundLow(_mm256_add_epi64(fed, twice(times(g2Tone, outputPulse))));

    // previousExcitation and output sit side by side: one 64-bit store per channel.
    const __m256i pairs = _mm256_blend_epi32(e, _mm256_slli_epi64(output, 32), 0xAA);
    alignas(32) int64_t stored[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(stored), pairs);
    for (int i = 0; i < N; ++i)
        std::memcpy(&clicks[i].previousExcitation, &stored[i], sizeof stored[i]);
}

} // namespace

void channelPathLanes(const ChannelPathInputs& in, std::array<Distortion, numChannels>& distortions,
                      std::array<Equalizer, numChannels>& equalizers, std::array<int64_t, numChannels>& outputs,
                      ChannelTaps* taps)
{
    alignas(32) ChannelTaps stage;
    int64_t* sum = &stage[0];
    int64_t* shaped = &stage[6];
    int64_t* distorted = &stage[12];
    int64_t* clicked = &stage[18];
    const __m256i sumLow = channelSum<4>(in, 0), sumHigh = channelSum<2>(in, 4);
    storeWide<4>(sum, sumLow);
    storeWide<2>(sum + 4, sumHigh);
    storeWide<4>(shaped, shiftDown<2>(sumLow));
    storeWide<2>(shaped + 4, shiftDown<2>(sumHigh));

    // Distortion is per channel work, done in the channel's own code.
    for (size_t c = 0; c < numChannels; ++c)
        distorted[c] = distortions[c].amount == 0 ? shaped[c] : distortions[c].process(shaped[c]);

    const __m256i clickLow = _mm256_slli_epi64(loadNarrow<4>(&in.click[0]), 16);
    const __m256i clickHigh = _mm256_slli_epi64(loadNarrow<2>(&in.click[4]), 16);
    const __m256i zLow = pack(_mm256_add_epi64(loadWide<4>(distorted), clickLow));
    const __m256i zHigh = pack(_mm256_add_epi64(loadWide<2>(distorted + 4), clickHigh));
    storeWide<4>(outputs.data(), equalize<4>(&equalizers[0], zLow));
    storeWide<2>(outputs.data() + 4, equalize<2>(&equalizers[4], zHigh));
    if (taps != nullptr) {
        storeWide<4>(clicked, zLow);
        storeWide<2>(clicked + 4, zHigh);
        std::copy(outputs.begin(), outputs.end(), stage.begin() + 24);
        *taps = stage;
    }
}

void mixLanes(const Mixer& mixer, const std::array<int64_t, numChannels>& v,
              const std::array<int32_t, numChannels>& bus, std::span<int32_t, numOutputs> out)
{
    const __m256i low = loadWide<4>(&v[0]), high = loadWide<2>(&v[4]);
    const __m256i leftLow = wordTimesQ15(low, loadNarrow<4>(&mixer.gainLeft[0]));
    const __m256i leftHigh = wordTimesQ15(high, loadNarrow<2>(&mixer.gainLeft[4]));
    const __m256i rightLow = wordTimesQ15(low, loadNarrow<4>(&mixer.gainRight[0]));
    const __m256i rightHigh = wordTimesQ15(high, loadNarrow<2>(&mixer.gainRight[4]));
    const int32_t b = bus[0];
    if (b < 0 || b >= numBuses || std::any_of(bus.begin(), bus.end(), [b](int32_t other) { return other != b; })) {
        Mixer::Products left, right;
        storeWide<4>(&left[0], leftLow);
        storeWide<2>(&left[4], leftHigh);
        storeWide<4>(&right[0], rightLow);
        storeWide<2>(&right[4], rightHigh);
        Mixer::sumToBuses(left, right, bus, out);
        return;
    }
    // Every channel on one bus (the usual case): the two sums across the lanes. The
    // upper lanes of the second registers hold products of zero.
    const __m256i left = _mm256_add_epi64(leftLow, leftHigh), right = _mm256_add_epi64(rightLow, rightHigh);
    const __m256i pairs = _mm256_add_epi64(_mm256_unpacklo_epi64(left, right), _mm256_unpackhi_epi64(left, right));
    const __m128i sums = _mm_add_epi64(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
    const __m128i packed = _mm256_castsi256_si128(packInRange(_mm256_zextsi128_si256(_mm_slli_epi64(sums, 3))));
    std::fill(out.begin(), out.end(), 0);
    out[static_cast<size_t>(2 * b)] = _mm_cvtsi128_si32(packed);
    out[static_cast<size_t>(2 * b + 1)] = _mm_extract_epi32(packed, 2);
}

void clickLanes(std::array<ClickVoice, numChannels>& clicks, const std::array<int32_t, numChannels>& noise)
{
    tickClicks<4>(&clicks[0], &noise[0]);
    tickClicks<2>(&clicks[4], &noise[4]);
}

#pragma GCC pop_options

#else // no vector lanes on this processor family: the scalar units

void channelPathLanes(const ChannelPathInputs& in, std::array<Distortion, numChannels>& distortions,
                      std::array<Equalizer, numChannels>& equalizers, std::array<int64_t, numChannels>& outputs,
                      ChannelTaps* taps)
{
    for (size_t c = 0; c < numChannels; ++c) {
        const ChannelStages s =
            channelPath(in.tone[c], in.noise[c], in.noiseShift[c], in.click[c], distortions[c], equalizers[c]);
        outputs[c] = s.output;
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
              const std::array<int32_t, numChannels>& bus, std::span<int32_t, numOutputs> out)
{
    mixer.mix(v, bus, out);
}

void clickLanes(std::array<ClickVoice, numChannels>& clicks, const std::array<int32_t, numChannels>& noise)
{
    for (size_t c = 0; c < numChannels; ++c)
        clicks[c].tick(noise[c]);
}

#endif

} // namespace zarvo
