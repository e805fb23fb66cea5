#include "engine/ResamplerKernels.h"

#include "engine/EnginePath.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define ZARVO_SSE2_KERNELS 1
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZARVO_AVX_KERNELS 1
#endif

namespace zarvo::resampling {
namespace {

// Plain form, for processors without the vector kernels.
template <int Lanes, int Frames>
void plainKernel(const float* scratch, int32_t taps, const float* const* windows, int32_t stride, float* sums)
{
    float acc[Frames][Lanes] = {};
    for (int32_t j = 0; j < taps; ++j) {
        for (int f = 0; f < Frames; ++f) {
            const float s = scratch[f * taps + j];
            const float* row = windows[f] + static_cast<ptrdiff_t>(j) * stride;
            for (int c = 0; c < Lanes; ++c)
                acc[f][c] += s * row[c];
        }
    }
    for (int f = 0; f < Frames; ++f)
        std::copy(acc[f], acc[f] + Lanes, sums + f * sumStride);
}

#ifdef ZARVO_SSE2_KERNELS
// Four lanes to a register (x86-64 baseline). The sums are explicit registers: the
// compiler keeps an array of plain floats in memory, which puts a store and a load
// on every chain.
template <int Lanes, int Frames>
void narrowKernel(const float* scratch, int32_t taps, const float* const* windows, int32_t stride, float* sums)
{
    constexpr int vectors = Lanes / 4;
    __m128 acc[Frames][vectors];
    for (int f = 0; f < Frames; ++f)
        for (int v = 0; v < vectors; ++v)
            acc[f][v] = _mm_setzero_ps();
    int32_t j = 0; // as in the wide kernel: the loop runs at least once
    do {
        for (int f = 0; f < Frames; ++f) {
            const __m128 s = _mm_set1_ps(scratch[f * taps + j]);
            const float* row = windows[f] + static_cast<ptrdiff_t>(j) * stride;
            for (int v = 0; v < vectors; ++v)
                acc[f][v] = _mm_add_ps(acc[f][v], _mm_mul_ps(s, _mm_loadu_ps(row + v * 4)));
        }
    } while (++j < taps);
    for (int f = 0; f < Frames; ++f)
        for (int v = 0; v < vectors; ++v)
            _mm_storeu_ps(sums + f * sumStride + v * 4, acc[f][v]);
}
#else
template <int Lanes, int Frames>
void narrowKernel(const float* scratch, int32_t taps, const float* const* windows, int32_t stride, float* sums)
{
    plainKernel<Lanes, Frames>(scratch, taps, windows, stride, sums);
}
#endif

#ifdef ZARVO_AVX_KERNELS
// Eight lanes to a register, chosen at run time where the processor has them.
template <int Lanes, int Frames>
__attribute__((target("avx"))) void wideKernel(const float* scratch, int32_t taps, const float* const* windows,
                                               int32_t stride, float* sums)
{
    constexpr int vectors = Lanes / 8;
    __m256 acc[Frames][vectors];
    for (int f = 0; f < Frames; ++f)
        for (int v = 0; v < vectors; ++v)
            acc[f][v] = _mm256_setzero_ps();
    // A filter has taps; a loop that may run zero times made the compiler keep the
    // sums in memory as well.
    int32_t j = 0;
    do {
        for (int f = 0; f < Frames; ++f) {
            const __m256 s = _mm256_broadcast_ss(scratch + f * taps + j);
            const float* row = windows[f] + static_cast<ptrdiff_t>(j) * stride;
            for (int v = 0; v < vectors; ++v)
                acc[f][v] = _mm256_add_ps(acc[f][v], _mm256_mul_ps(s, _mm256_loadu_ps(row + v * 8)));
        }
    } while (++j < taps);
    for (int f = 0; f < Frames; ++f)
        for (int v = 0; v < vectors; ++v)
            _mm256_storeu_ps(sums + f * sumStride + v * 8, acc[f][v]);
}

// Four lanes with 8-lane registers: two frames share a register, one in each half.
template <int Frames>
__attribute__((target("avx"))) void pairedKernel(const float* scratch, int32_t taps, const float* const* windows,
                                                 int32_t stride, float* sums)
{
    constexpr int pairs = Frames / 2;
    __m256 acc[pairs];
    for (int p = 0; p < pairs; ++p)
        acc[p] = _mm256_setzero_ps();
    int32_t j = 0; // as in the other kernels: the loop runs at least once
    do {
        for (int p = 0; p < pairs; ++p) {
            const int f = 2 * p;
            const __m256 s = _mm256_set_m128(_mm_broadcast_ss(scratch + (f + 1) * taps + j),
                                             _mm_broadcast_ss(scratch + f * taps + j));
            const ptrdiff_t row = static_cast<ptrdiff_t>(j) * stride;
            const __m256 x = _mm256_loadu2_m128(windows[f + 1] + row, windows[f] + row);
            acc[p] = _mm256_add_ps(acc[p], _mm256_mul_ps(s, x));
        }
    } while (++j < taps);
    for (int p = 0; p < pairs; ++p)
        _mm256_storeu2_m128(sums + (2 * p + 1) * sumStride, sums + 2 * p * sumStride, acc[p]);
}
#endif

// Group sizes are powers of two, up to eight registers of sums: enough independent
// chains to keep the adders busy.
constexpr int32_t sumRegisters = 8;

template <int Lanes>
Group narrowGroup(int32_t frames)
{
    constexpr int32_t widest = sumRegisters * 4 / Lanes;
    const auto n = static_cast<int32_t>(std::bit_floor(static_cast<uint32_t>(std::clamp(frames, 1, widest))));
    switch (n) {
    case 8: return {narrowKernel<Lanes, (widest >= 8 ? 8 : 1)>, n};
    case 4: return {narrowKernel<Lanes, (widest >= 4 ? 4 : 1)>, n};
    case 2: return {narrowKernel<Lanes, 2>, n};
    default: return {narrowKernel<Lanes, 1>, 1};
    }
}

#ifdef ZARVO_AVX_KERNELS
template <int Lanes>
Group wideGroup(int32_t frames)
{
    constexpr int32_t widest = sumRegisters * 8 / Lanes;
    const auto n = static_cast<int32_t>(std::bit_floor(static_cast<uint32_t>(std::clamp(frames, 1, widest))));
    switch (n) {
    case 8: return {wideKernel<Lanes, (widest >= 8 ? 8 : 1)>, n};
    case 4: return {wideKernel<Lanes, 4>, n};
    case 2: return {wideKernel<Lanes, 2>, n};
    default: return {wideKernel<Lanes, 1>, 1};
    }
}
#endif

#ifdef ZARVO_AVX_KERNELS
// Lane permutations of the main-pair kernels, by the step bits of a register's first
// frames: lane i of the left half reads the left sample o_i input frames on, the
// same lane of the right half the right sample.
template <int PerRegister>
struct PairLanes {
    alignas(64) int32_t index[1 << (PerRegister - 1)][2 * PerRegister];
};

template <int PerRegister>
constexpr PairLanes<PerRegister> makePairLanes()
{
    PairLanes<PerRegister> table{};
    for (int bits = 0; bits < (1 << (PerRegister - 1)); ++bits) {
        int offset = 0;
        for (int i = 0; i < PerRegister; ++i) {
            table.index[bits][i] = 2 * offset;
            table.index[bits][PerRegister + i] = 2 * offset + 1;
            offset += (bits >> i) & 1;
        }
    }
    return table;
}

constexpr PairLanes<4> pairLanes4 = makePairLanes<4>();
constexpr PairLanes<8> pairLanes8 = makePairLanes<8>();

// Four frames to an 8-lane register.
template <int Registers>
__attribute__((target("avx2"))) void pairSums(const PairRegister* registers, int32_t taps, int64_t tapStride,
                                              float* sums)
{
    __m256 acc[Registers];
    __m256i lanes[Registers];
    const float* tapRows[Registers];
    const float* windows[Registers];
    for (int r = 0; r < Registers; ++r) {
        acc[r] = _mm256_setzero_ps();
        lanes[r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(pairLanes4.index[registers[r].steps & 7u]));
        tapRows[r] = registers[r].taps;
        windows[r] = registers[r].window;
    }
    int32_t j = 0; // as in the other kernels: the loop runs at least once
    do {
        for (int r = 0; r < Registers; ++r) {
            const __m256 rows = _mm256_loadu_ps(windows[r] + 2 * static_cast<ptrdiff_t>(j));
            const __m256 x = _mm256_permutevar8x32_ps(rows, lanes[r]);
            const __m256 s = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(tapRows[r] + j * tapStride));
            acc[r] = _mm256_add_ps(acc[r], _mm256_mul_ps(s, x));
        }
    } while (++j < taps);
    for (int r = 0; r < Registers; ++r)
        _mm256_storeu_ps(sums + 8 * r, acc[r]);
}

// Eight frames to a 16-lane register. (GCC 12 takes the intrinsics' deliberately
// undefined pass-through operands for uninitialised values.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
template <int Registers>
__attribute__((target("avx512f"))) void pairSumsWide(const PairRegister* registers, int32_t taps,
                                                     int64_t tapStride, float* sums)
{
    __m512 acc[Registers];
    __m512i lanes[Registers];
    const float* tapRows[Registers];
    const float* windows[Registers];
    for (int r = 0; r < Registers; ++r) {
        acc[r] = _mm512_setzero_ps();
        lanes[r] = _mm512_load_si512(pairLanes8.index[registers[r].steps & 0x7Fu]);
        tapRows[r] = registers[r].taps;
        windows[r] = registers[r].window;
    }
    int32_t j = 0;
    do {
        for (int r = 0; r < Registers; ++r) {
            const __m512 rows = _mm512_loadu_ps(windows[r] + 2 * static_cast<ptrdiff_t>(j));
            const __m512 x = _mm512_permutexvar_ps(lanes[r], rows);
            // Eight taps repeated in both halves (a 256-bit broadcast is a plain load).
            const auto* row = reinterpret_cast<const double*>(tapRows[r] + j * tapStride);
            const __m512 s = _mm512_castpd_ps(_mm512_broadcast_f64x4(_mm256_loadu_pd(row)));
            acc[r] = _mm512_add_ps(acc[r], _mm512_mul_ps(s, x));
        }
    } while (++j < taps);
    for (int r = 0; r < Registers; ++r)
        _mm512_storeu_ps(sums + 16 * r, acc[r]);
}
#pragma GCC diagnostic pop

#endif

#ifdef ZARVO_AVX_KERNELS
__attribute__((target("avx"))) void interpolateWide(const float* c, const float* d, float fraction, int32_t taps,
                                                    float* out)
{
    const __m256 f = _mm256_set1_ps(fraction);
    int32_t j = 0;
    for (; j + 8 <= taps; j += 8)
        _mm256_storeu_ps(out + j, _mm256_add_ps(_mm256_loadu_ps(c + j), _mm256_mul_ps(f, _mm256_loadu_ps(d + j))));
    for (; j < taps; ++j)
        out[j] = c[j] + fraction * d[j];
}
#endif

} // namespace

void interpolateTaps(const float* coefficients, const float* deltas, float fraction, int32_t taps, float* out,
                     bool wide)
{
#ifdef ZARVO_AVX_KERNELS
    if (wide) {
        interpolateWide(coefficients, deltas, fraction, taps, out);
        return;
    }
#endif
    (void)wide;
    for (int32_t j = 0; j < taps; ++j)
        out[j] = coefficients[j] + fraction * deltas[j];
}

Group groupKernel(int32_t lanes, int32_t frames, bool wide)
{
#ifdef ZARVO_AVX_KERNELS
    if (wide && lanes >= 8)
        return lanes == 8 ? wideGroup<8>(frames) : wideGroup<16>(frames);
    if (wide && frames >= 2) {
        const auto n = static_cast<int32_t>(std::bit_floor(static_cast<uint32_t>(std::min(frames, 2 * sumRegisters))));
        switch (n) {
        case 16: return {pairedKernel<16>, 16};
        case 8: return {pairedKernel<8>, 8};
        case 4: return {pairedKernel<4>, 4};
        default: return {pairedKernel<2>, 2};
        }
    }
#endif
    (void)wide;
    return lanes <= 4 ? narrowGroup<4>(frames) : lanes <= 8 ? narrowGroup<8>(frames) : narrowGroup<16>(frames);
}

PairGroup pairGroup(int32_t frames, bool sixteenLanes)
{
#ifdef ZARVO_AVX_KERNELS
    static constexpr PairKernel narrow[maxPairRegisters] = {pairSums<1>, pairSums<2>, pairSums<3>, pairSums<4>,
                                                            pairSums<5>, pairSums<6>, pairSums<7>, pairSums<8>};
    static constexpr PairKernel wide[maxPairRegisters] = {pairSumsWide<1>, pairSumsWide<2>, pairSumsWide<3>,
                                                          pairSumsWide<4>, pairSumsWide<5>, pairSumsWide<6>,
                                                          pairSumsWide<7>, pairSumsWide<8>};
    const int32_t perRegister = sixteenLanes ? 8 : 4;
    const int32_t registers = std::clamp((frames + perRegister - 1) / perRegister, 1, maxPairRegisters);
    return {(perRegister == 8 ? wide : narrow)[registers - 1], registers, perRegister};
#else
    (void)frames;
    (void)sixteenLanes;
    return {nullptr, 1, 4};
#endif
}

bool sixteenLanesAvailable()
{
#ifdef ZARVO_AVX_KERNELS
    static const bool available = __builtin_cpu_supports("avx512f") != 0;
    return available;
#else
    return false;
#endif
}

bool pairKernelAvailable() { return vectorLanesAvailable(); } // the lane permutations are AVX2

bool wideRegistersAvailable()
{
#ifdef ZARVO_AVX_KERNELS
    // The compiler's check includes the operating system's support for the registers.
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

} // namespace zarvo::resampling
