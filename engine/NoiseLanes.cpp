#include "engine/NoiseLanes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZARVO_NOISE_LANES 1
#endif

namespace zarvo {

namespace {

#ifdef ZARVO_NOISE_LANES

// Four channels' values in 64-bit lanes. Every operand of a product is a 32-bit value
// and _mm256_mul_epi32 reads only the low half of each lane, so the high halves of
// intermediate results need not be sign-extended.
using V = __m256i;

struct StageV {
    V lp, a, b, hp, bp;
};

__attribute__((target("avx2"), always_inline)) inline V loadLanes(const NoiseLanes::Lanes& v, size_t h)
{
    return _mm256_load_si256(reinterpret_cast<const V*>(v.data() + 4 * h));
}

__attribute__((target("avx2"), always_inline)) inline void storeLanes(NoiseLanes::Lanes& v, size_t h, V x)
{
    _mm256_store_si256(reinterpret_cast<V*>(v.data() + 4 * h), x);
}

// 32 x 32 -> 64-bit signed products.
__attribute__((target("avx2"), always_inline)) inline V mul(V a, V b) { return _mm256_mul_epi32(a, b); }

// rnd(): the accumulators here stay below 2^36, so acc >> 16 fits 32 bits and the low
// half of a logical shift is the arithmetic one; the clamp then works on 32-bit values.
__attribute__((target("avx2"), always_inline)) inline V rnd(V acc)
{
    const V odd = _mm256_and_si256(_mm256_srli_epi64(acc, 16), _mm256_set1_epi64x(1));
    const V sum = _mm256_add_epi64(acc, _mm256_add_epi64(odd, _mm256_set1_epi64x(0x7FFF)));
    const V shifted = _mm256_srli_epi64(sum, 16);
    return _mm256_max_epi32(_mm256_min_epi32(shifted, _mm256_set1_epi32(32767)), _mm256_set1_epi32(-32768));
}

// NoiseFilterStage::process for four lanes, operation by operation.
__attribute__((target("avx2"), always_inline)) inline void process(StageV& s, V x, V f, V q, V g, V k1, V k2)
{
    const V unit = _mm256_set1_epi64x(65536);
    const V fourFbp = _mm256_slli_epi64(mul(f, s.bp), 2);
    const V lpNew = rnd(_mm256_add_epi64(mul(s.lp, unit), fourFbp));
    const V gx = mul(g, x);
    const V aNew = rnd(_mm256_slli_epi64(gx, 1));
    const V in = _mm256_slli_epi64(_mm256_sub_epi64(gx, mul(k1, s.a)), 1);
    const V bNew = rnd(in);
    const V damped = _mm256_add_epi64(_mm256_slli_epi64(mul(k2, s.b), 1), _mm256_slli_epi64(mul(q, s.bp), 2));
    const V hpNew = rnd(_mm256_sub_epi64(_mm256_sub_epi64(in, damped), mul(lpNew, unit)));
    const V bpNew = rnd(_mm256_add_epi64(mul(s.bp, unit), _mm256_slli_epi64(mul(f, hpNew), 2)));
    s = {lpNew, aNew, bNew, hpNew, bpNew};
}

__attribute__((target("avx2"), always_inline)) inline StageV loadStage(const NoiseLanes::Stage& s, size_t h)
{
    return {loadLanes(s.lp, h), loadLanes(s.a, h), loadLanes(s.b, h), loadLanes(s.hp, h), loadLanes(s.bp, h)};
}

__attribute__((target("avx2"), always_inline)) inline void storeStage(NoiseLanes::Stage& s, size_t h,
                                                                     const StageV& v)
{
    storeLanes(s.lp, h, v.lp);
    storeLanes(s.a, h, v.a);
    storeLanes(s.b, h, v.b);
    storeLanes(s.hp, h, v.hp);
    storeLanes(s.bp, h, v.bp);
}

// Whether any lane's value is non-zero in its low 32 bits.
__attribute__((target("avx2"), always_inline)) inline bool anyLowHalf(V v)
{
    const V low = _mm256_and_si256(v, _mm256_set1_epi64x(0xFFFFFFFF));
    return _mm256_testz_si256(low, low) == 0;
}

// The per-tick inputs of four channels.
struct InputsV {
    V level, sample, f, q, g;
};

__attribute__((target("avx2"), always_inline)) inline V lanesOf(const std::array<int32_t, 4>& v)
{
    return _mm256_cvtepi32_epi64(_mm_setr_epi32(v[0], v[1], v[2], v[3]));
}

// Channel fields and samples, read one by one: the channels' settings are written by
// scalar code just before, which a vector load would have to wait for.
__attribute__((target("avx2"), always_inline)) inline InputsV inputsOf(const NoiseChannel* ch, const int32_t* x,
                                                                      size_t count)
{
    std::array<int32_t, 4> level{}, sample{}, f{}, q{}, g{};
    for (size_t i = 0; i < count; ++i) {
        level[i] = ch[i].level >> 16;
        sample[i] = x[i];
        f[i] = ch[i].cutoffCoef;
        q[i] = ch[i].dampCoef;
        g[i] = ch[i].inputGain;
    }
    return {lanesOf(level), lanesOf(sample), lanesOf(f), lanesOf(q), lanesOf(g)};
}

// NoiseChannel::tick for four lanes, up to the choice of the output; returns the OR of
// the state left behind.
__attribute__((target("avx2"), always_inline)) inline V tickHalf(NoiseLanes::Stage& stage1, NoiseLanes::Stage& stage2,
                                                                NoiseLanes::Lanes& envelopedOut,
                                                                const NoiseLanes::Types& types, const InputsV& in,
                                                                size_t h)
{
    const V k1 = loadLanes(types.k1, h), k2 = loadLanes(types.k2, h);
    const V enveloped = rnd(_mm256_slli_epi64(mul(in.level, in.sample), 1));

    StageV s1 = loadStage(stage1, h);
    process(s1, enveloped, in.f, in.q, in.g, k1, k2);
    const V second = _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(loadLanes(types.secondLp, h), s1.lp),
                        _mm256_and_si256(loadLanes(types.secondBp, h), s1.bp)),
        _mm256_and_si256(loadLanes(types.secondHp, h), s1.hp));
    StageV s2 = loadStage(stage2, h);
    process(s2, second, in.f, in.q, in.g, k1, k2);

    storeStage(stage1, h, s1);
    storeStage(stage2, h, s2);
    storeLanes(envelopedOut, h, enveloped);
    V left = _mm256_setzero_si256();
    for (const StageV* s : {&s1, &s2})
        left = _mm256_or_si256(left, _mm256_or_si256(_mm256_or_si256(s->lp, s->a),
                                                     _mm256_or_si256(_mm256_or_si256(s->b, s->hp), s->bp)));
    return left;
}

// NoiseChannel::tick for the six channels, up to the choice of the output; returns
// whether any envelope level or state is left non-zero. (Called from code built without
// AVX, so it takes and returns no vector.)
__attribute__((target("avx2"))) bool tickLanes(NoiseLanes::Stage& stage1, NoiseLanes::Stage& stage2,
                                               NoiseLanes::Lanes& enveloped, const NoiseLanes::Types& types,
                                               const std::array<NoiseChannel, numChannels>& channels,
                                               const std::array<int32_t, numChannels>& samples)
{
    const InputsV low = inputsOf(&channels[0], &samples[0], 4);
    const InputsV high = inputsOf(&channels[4], &samples[4], 2);
    const V left = _mm256_or_si256(tickHalf(stage1, stage2, enveloped, types, low, 0),
                                   tickHalf(stage1, stage2, enveloped, types, high, 1));
    return anyLowHalf(_mm256_or_si256(left, _mm256_or_si256(low.level, high.level)));
}

#endif

int32_t low32(int64_t v) { return static_cast<int32_t>(v); }

} // namespace

void NoiseLanes::put(size_t c, const NoiseChannel& channel)
{
    for (auto [stage, from] : {std::pair{&stage1, &channel.stage1}, std::pair{&stage2, &channel.stage2}}) {
        stage->lp[c] = from->lp;
        stage->a[c] = from->a;
        stage->b[c] = from->b;
        stage->hp[c] = from->hp;
        stage->bp[c] = from->bp;
    }
    resting = false;
}

// The selections of NoiseChannel::tick: filter types 0..4 take the output of their
// stage (lp1, lp2, bp1, bp2, hp1) and any other type the second high-pass.
void NoiseLanes::setType(size_t c, const NoiseChannel& channel)
{
    const int32_t type = channel.filterType;
    const auto mask = [](bool on) { return on ? int64_t{-1} : int64_t{0}; };
    types.k1[c] = channel.k1;
    types.k2[c] = channel.k2;
    types.secondLp[c] = mask(type == 1);
    types.secondBp[c] = mask(type == 3);
    types.secondHp[c] = mask(type >= 5);
    constexpr std::array<Lanes Stage::*, 5> field{&Stage::lp, &Stage::lp, &Stage::bp, &Stage::bp, &Stage::hp};
    const bool own = type >= 0 && type < 5;
    outputField[c] = own ? field[static_cast<size_t>(type)] : &Stage::hp;
    outputSecond[c] = own ? type % 2 == 1 : true;
    typeOf[c] = type;
}

void NoiseLanes::load(const std::array<NoiseChannel, numChannels>& channels)
{
    for (size_t c = 0; c < numChannels; ++c) {
        put(c, channels[c]);
        setType(c, channels[c]);
    }
    lent = 0;
}

void NoiseLanes::lend(size_t c, NoiseChannel& channel)
{
    if ((lent >> c & 1u) != 0)
        return; // the object's state is the newer one
    for (auto [stage, to] : {std::pair{&stage1, &channel.stage1}, std::pair{&stage2, &channel.stage2}}) {
        to->lp = low32(stage->lp[c]);
        to->a = low32(stage->a[c]);
        to->b = low32(stage->b[c]);
        to->hp = low32(stage->hp[c]);
        to->bp = low32(stage->bp[c]);
    }
    lent |= 1u << c;
}

void NoiseLanes::tick(std::array<NoiseChannel, numChannels>& channels, const std::array<int32_t, numChannels>& samples)
{
    for (size_t c = 0; c < numChannels; ++c) {
        const bool back = (lent >> c & 1u) != 0;
        if (back)
            put(c, channels[c]);
        if (back || channels[c].filterType != typeOf[c])
            setType(c, channels[c]);
    }
    lent = 0;
    // At rest with no envelope, every channel computes 0 everywhere and stays at rest.
    if (resting) {
        int32_t levels = 0;
        for (const NoiseChannel& channel : channels)
            levels |= channel.level >> 16;
        if (levels == 0)
            return;
    }
    run(channels, samples);
}

void NoiseLanes::run(std::array<NoiseChannel, numChannels>& channels, const std::array<int32_t, numChannels>& samples)
{
#ifdef ZARVO_NOISE_LANES
    resting = !tickLanes(stage1, stage2, enveloped, types, channels, samples);
    for (size_t c = 0; c < numChannels; ++c) {
        const Stage& stage = outputSecond[c] ? stage2 : stage1;
        channels[c].enveloped = low32(enveloped[c]);
        channels[c].output = low32((stage.*outputField[c])[c]);
    }
#else
    for (size_t c = 0; c < numChannels; ++c) {
        lend(c, channels[c]);
        channels[c].tick(samples[c]);
        put(c, channels[c]);
    }
    lent = 0;
#endif
}

} // namespace zarvo
