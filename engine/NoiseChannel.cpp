/*
 * Shapes noise samples with a segmented envelope and filters them in one or two state-variable
 * stages whose coefficients follow that envelope. The setters prepare constants; trigger() weighs
 * them by hit strength and starts a rise, envelopeStep() moves level, and endSegment() chooses the
 * next fall, peak or rest. While a fall is quiet, rangeStep() scales level, inc and the filter
 * memories up by 2^rangeShift; renormalise() undoes this before a new rising target is set, so
 * target, peak and hitLevel stay unscaled. tick() reads stored coefficients, so
 * filterEnvelopeStep() must keep running beside it to refresh them.
 */
#include "engine/NoiseChannel.h"

#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"
#include "engine/NoiseFilterTypes.h"

#include <algorithm>

namespace zarvo {

namespace {

// Exponential factors of the final tail of CLP1..CLP9.
constexpr std::array<int32_t, 9> clapFactors{198, 119, 81, 59, 44, 34, 26, 20, 16};

constexpr int32_t firstClapMode = 4;
constexpr int32_t chokeInc = 0x00800000; // 128.0 per envelope step

int32_t highHalf(int32_t word) { return word >> 16; }
int32_t lowHalf(int32_t word) { return word & 0xFFFF; }
int32_t makeWord(int32_t high, int32_t low)
{
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu));
}

// Shift right for a non-negative shift, else a saturating shift left.
int64_t scaleBy(int64_t v, int32_t shift)
{
    if (shift >= 0)
        return v >> std::min(shift, 63);
    // Multiplying keeps negative values well defined, and with the cap of 24 even a 40-bit v still
    // fits in 64 bits.
    return sat40(v * (int64_t{1} << std::min(-shift, 24)));
}

// base + v / 4 as a 16-bit sum; an overflow to a negative value gives full scale.
int32_t liftBy(int32_t base, int32_t v)
{
    // Example: 30000 + 32767 / 4 = 38191 wraps to a negative value and so becomes 32767.
    const int32_t sum = wrap16(int64_t{base} + v / 4);
    return sum < 0 ? 32767 : sum;
}

int32_t doubleQ15(int32_t v) { return clampQ15(int64_t{v} * 2); }

// Widening by 65536 first keeps the bits shifted out as a fraction for rnd(): 7 with shift 2 is
// 1.75 and gives 2, where a plain shift gives 1.
int32_t renormaliseQ15(int32_t v, int32_t shift) { return rnd((int64_t{v} * 65536) >> shift); }

} // namespace

// The states and the cutoff, damping and memory weights are Q15 values and the
// input gain is below 2^16, so every sum here stays below 2^35: the 40-bit
// saturation of the defining order never engages and is left out.
void NoiseFilterStage::process(int32_t x, int32_t f, int32_t q, int32_t g, int32_t k1, int32_t k2)
{
    // Without saturation, adding 2 f bp twice is adding 4 f bp.
    const int64_t fourF = int64_t{4} * f;
    // The order matters: lpNew uses the old bp, hpNew needs lpNew, and bpNew needs hpNew. The old
    // a and b are read further down, so no state is stored until all five values exist.
    const int32_t lpNew = rnd(int64_t{lp} * 65536 + fourF * bp);
    const int32_t aNew = fmul(g, x);
    const int64_t in = 2 * (int64_t{g} * x - int64_t{k1} * a);
    // With k1 = -32768, b is the sum of this and the previous gained input; with k1 = 0 it is
    // twice no older term, just the current one.
    const int32_t bNew = rnd(in);
    const int64_t s = in - int64_t{2} * k2 * b - int64_t{4} * q * bp;
    const int32_t hpNew = rnd(s - int64_t{lpNew} * 65536);
    const int32_t bpNew = rnd(int64_t{bp} * 65536 + fourF * hpNew);
    lp = lpNew;
    a = aNew;
    b = bNew;
    hp = hpNew;
    bp = bpNew;
}

// A stage at rest fed 0 computes 0 everywhere; only its high-pass output can change.
void NoiseFilterStage::processOrRest(int32_t x, int32_t f, int32_t q, int32_t g, int32_t k1, int32_t k2)
{
    if ((x | lp | a | b | bp) == 0)
        hp = 0;
    else
        process(x, f, q, g, k1, k2);
}

NoiseChannel::NoiseChannel()
{
    setFilterType(0);
    deriveConstants();
}

void NoiseChannel::setFilterType(int32_t type)
{
    filterType = std::clamp(type, 0, numNoiseFilterTypes - 1);
    const NoiseFilterType& row = noiseFilterType(filterType);
    k1 = row.k1;
    k2 = row.k2;
    c = row.scale;
    d = row.offset;
    g0 = row.gainLo;
    g1 = row.gainHi;
    computeInputScale();
}

void NoiseChannel::setFilterFreq(int32_t freq)
{
    filterFreq = std::clamp(freq, 0, 50);
    freqCoef = filterFreq == 50 ? 32767 : filterFreq * 655;
}

void NoiseChannel::setResonance(int32_t res)
{
    resonance = std::clamp(res, 0, 20);
    // Falls from 31122 at resonance 1 to exactly 0 at 20; resGain then runs from 32767 at
    // resonance 0 down to 3584.
    resCoef = resonance == 0 ? 32767 : 32760 - 1638 * resonance;
    resGain = 3584 + rnd(int64_t{resCoef} * 58368);
    computeInputScale();
}

void NoiseChannel::setMixGain(int32_t gain) { mixGain = std::clamp(gain, 0, 65535); }

void NoiseChannel::setFilterEnvAmount(int32_t amount)
{
    const int32_t step = std::clamp(amount, 0, 100);
    // Step 50 gives exactly 0, so the envelope leaves the cutoff alone; below it the amount is
    // negative and a louder envelope lowers the cutoff. The two end steps are set apart to reach
    // full scale, as 655 per step stops at 32095.
    filterEnvAmount = step == 0 ? -32767 : step == 100 ? 32767 : step * 655 - 32750;
}

// Follows a parabola between the two gains of the filter type: resCoef 32767 lands on g1, resCoef
// 0 on g0. It depends on both the type and the resonance, so each of those setters must call it.
void NoiseChannel::computeInputScale()
{
    const int32_t x = 32767 - resCoef;
    inputScale = g0 + rnd((32767 - int64_t{fmul(x, x)}) * (g1 - g0) * 2);
}

void NoiseChannel::setEnvelope(const NoiseEnvelopeSetup& s, bool applyNow)
{
    setup.atkMode = std::clamp(s.atkMode, 0, 12);
    setup.attack = std::clamp(s.attack, 0, 50);
    setup.decay = std::clamp(s.decay, 0, 50);
    setup.decayType = std::clamp(s.decayType, 0, 2);
    setup.decLo = std::clamp(s.decLo, 0, 51);
    // At 0 the old index stays, but the next trigger() sets weightHi to 0, which drops the entries
    // derived from it.
    if (setup.decLo != 0)
        decLoIndex = setup.decLo - 1;
    deriveConstants();
    mixConstants();
    // Re-time a running AD decay as its segment end would have set it.
    if (applyNow && setup.atkMode == 0 && target == 0 && countdown < 0) {
        mult = mixed.expFactor;
        inc = pack(wmul(mixed.linear, hitLevel));
    }
}

void NoiseChannel::deriveConstants()
{
    const EngineTables& t = engineTables();
    // Starting from the defaults keeps constants of another decay type from leaking in: a knee of
    // 0 means no exponential fall, and a hold of -1 means no countdown.
    constants = NoiseEnvelopeConstants{};
    if (setup.atkMode != 0) {
        deriveLfoConstants();
        return;
    }
    const auto dl = static_cast<size_t>(decLoIndex);
    const auto dd = static_cast<size_t>(setup.decay);
    constants.attackInc = -t.attackRate[static_cast<size_t>(setup.attack)];
    switch (setup.decayType) {
    case 0:
        constants.knee = {t.decayKnee[dl], t.decayKnee[dd]};
        break;
    case 1:
        constants.linear = {t.decayStep[dl] / 2, t.decayStep[dd] / 2};
        break;
    default:
        constants.hold = {t.decayLengthSixteenth[dl], t.decayLengthSixteenth[dd]};
        break;
    }
}

void NoiseChannel::deriveLfoConstants()
{
    const EngineTables& t = engineTables();
    const auto a = static_cast<size_t>(setup.attack);
    const int32_t period = t.lfoPeriod[a];
    const int32_t r = t.lfoIncrement[a];
    int64_t lengthLo = t.decayLength[static_cast<size_t>(decLoIndex)];
    int64_t lengthHi = t.decayLength[static_cast<size_t>(setup.decay)];
    const bool clap = setup.atkMode >= firstClapMode;

    int32_t ramp = r;
    // Mode 1 and the claps rise fast and fall at rate r. Mode 2 swaps this, and mode 3 moves at 2r
    // both ways, so its rise and fall together last as long as one ramp at r.
    constants.attackInc = -(int32_t{1} << 29);
    if (setup.atkMode == 2) {
        ramp = int32_t{1} << 26;
        constants.attackInc = -r;
    } else if (setup.atkMode == 3) {
        ramp = 2 * r;
        constants.attackInc = -2 * r;
    }
    if (clap)
        constants.clapFactor = clapFactors[static_cast<size_t>(setup.atkMode - firstClapMode)];
    else
        constants.clapInc = ramp;
    constants.linear = {ramp, ramp};

    const auto peaksIn = [period](int64_t length) { return static_cast<int32_t>(length / period); };
    const auto dropPerPeak = [period](int64_t length) {
        // Example: a length of ten periods gives 3276, a tenth of full scale per peak. A length
        // shorter than one period is held at 32767.
        return static_cast<int32_t>(std::min<int64_t>(int64_t{period} * 32767 / length, 32767));
    };
    const std::array<int32_t, 2> counted{peaksIn(lengthLo), peaksIn(lengthHi)};
    const std::array<int32_t, 2> endless{32767, 32767};
    switch (setup.decayType) {
    case 0:
        // The counts were taken from the untripled lengths above, so a clap keeps its number of
        // peaks while their heights decay more slowly.
        constants.repeats = clap ? counted : endless;
        if (clap) {
            lengthLo *= 3;
            lengthHi *= 3;
        }
        // At least 1, because mixConstants() reads 0 as "peaks do not decay".
        constants.peakDecaySteps = {std::max(peaksIn(lengthLo), 1), std::max(peaksIn(lengthHi), 1)};
        break;
    case 1:
        constants.repeats = clap ? counted : endless;
        constants.peakDrop = {dropPerPeak(lengthLo), dropPerPeak(lengthHi)};
        if (clap)
            constants.peakDrop = {constants.peakDrop[0] / 2, constants.peakDrop[1] / 2};
        break;
    default:
        constants.repeats = counted;
        break;
    }
}

void NoiseChannel::mixConstants()
{
    const auto weigh = [this](const std::array<int32_t, 2>& pair) {
        // weightHi belongs to the first, soft-hit entry and weightLo to the second. The weights
        // add up to 32767 after a trigger, so a pair of -1 stays -1.
        return rnd(2 * (int64_t{weightHi} * pair[0] + int64_t{weightLo} * pair[1]));
    };
    mixed.linear = pack(wmul(constants.linear[0], weightHi) + wmul(constants.linear[1], weightLo));
    mixed.hold = weigh(constants.hold);
    mixed.peakDrop = weigh(constants.peakDrop);
    mixed.repeats = weigh(constants.repeats);
    if (constants.knee[1] == 0) {
        mixed.expFactor = 0;
    } else {
        const int32_t knee = weigh(constants.knee);
        mixed.expFactor = engineTables().reciprocalCurve[static_cast<size_t>(knee > 32767 ? 1023 : knee / 32)];
    }
    mixed.peakDecay = constants.peakDecaySteps[1] == 0 ? 32768
                                                      : decayCoefficient(weigh(constants.peakDecaySteps)) + 1;
}

void NoiseChannel::trigger(int32_t hit, bool echo)
{
    // A nonzero target means a segment towards a peak is still running, and an echo does not
    // restart it.
    if (echo && target != 0)
        return;
    // The comparisons below need level in unscaled units.
    renormalise();
    int32_t v = std::clamp(hit, 0, 32767);
    peak = v > peak ? v : liftBy(peak, v);
    const int32_t h = highHalf(level);
    if (target == 0 && v <= h)
        v = liftBy(h, v); // a soft hit on a ringing channel lifts it by a quarter of its own level
    hitLevel = target = v;

    if (setup.decLo == 0) {
        weightLo = 32767;
        weightHi = 0;
    } else {
        // Up to 8192 the hit counts as fully soft. Example: v = 20480 gives r = 16384, weightLo =
        // 8192 and weightHi = 24575, about three quarters of the soft setting.
        const int32_t r = rnd(int64_t{std::max(v - 8192, 0)} * 87380);
        weightLo = fmul(r, r);
        weightHi = 32767 - weightLo;
    }
    mixConstants();
    // Scaling by the distance makes the segment last equally long for any height. A distance of 0,
    // as when a hit of 3 adds 3 / 4 = 0, would leave inc at 0 and the segment without an end. A
    // new target below a level still rising gives a negative distance, and the envelope falls to
    // it.
    const int32_t rise = target == h ? 1 : wrap16(int64_t{target} - h);
    inc = pack(wmul(constants.attackInc, rise));
    repeats = mixed.repeats;
    mult = 0;
    countdown = -1;
}

void NoiseChannel::tick(int32_t noiseSample)
{
    // level carries the range shift, so enveloped, the filter states and output carry it too.
    enveloped = fmul(highHalf(level), noiseSample);
    stage1.processOrRest(enveloped, cutoffCoef, dampCoef, inputGain, k1, k2);
    int32_t second = 0;
    if (filterType == 1)
        second = stage1.lp;
    else if (filterType == 3)
        second = stage1.bp;
    else if (filterType >= 5)
        second = stage1.hp;
    // Types that use one stage feed 0 here, so what is left in stage 2 rings out.
    stage2.processOrRest(second, cutoffCoef, dampCoef, inputGain, k1, k2);

    switch (filterType) {
    case 0: output = stage1.lp; break;
    case 1: output = stage2.lp; break;
    case 2: output = stage1.bp; break;
    case 3: output = stage2.bp; break;
    case 4: output = stage1.hp; break;
    default: output = stage2.hp; break;
    }
}

void NoiseChannel::envelopeStep()
{
    // The fall is a share of level plus a fixed step: mult 4096 takes 1/16 per step. Unsigned
    // arithmetic lets a negative inc wrap correctly and raise level.
    const uint32_t s = static_cast<uint32_t>(highHalf(level) & 0xFFFF) * static_cast<uint32_t>(mult)
                       + static_cast<uint32_t>(inc);
    level = static_cast<int32_t>(static_cast<uint32_t>(level) - s);
    const int32_t y = highHalf(level) >> std::min(rangeShift, 15);
    const bool falling = static_cast<int32_t>(s) >= 0;
    // A rise past 32767 sets the sign bit; read as unsigned, 0x8100 is 33024 and still counts as
    // above the target. A fall to 0 ends once y is negative, so a purely exponential one comes to
    // rest at 0 without ending.
    const bool ended = falling ? y < target : static_cast<int32_t>(static_cast<uint16_t>(y)) > target;
    if (ended)
        endSegment();
}

void NoiseChannel::endSegment()
{
    // The step may have overshot, so the high half is set to the target before the coefficients
    // are derived from it.
    level = makeWord(target, lowHalf(level));
    updateCoefficients();
    const int32_t reached = target;
    target = 0;
    mult = mixed.expFactor;
    inc = pack(wmul(mixed.linear, reached));

    if (reached != 0) {
        countdown = mixed.hold;
        // No peaks are left, so the final tail replaces the normal fall: exponential for a clap, a
        // linear ramp for an LFO.
        if (setup.atkMode != 0 && repeats <= 0) {
            mult = constants.clapFactor;
            inc = constants.clapInc;
        }
        return;
    }

    // The floor was reached: an LFO or clap envelope rises to its next, lower peak.
    countdown = -1;
    if (repeats == 0)
        return;
    renormalise();
    // Example: with a peak and hit of 20000, peakDecay 32768 and peakDrop 3276, the next peaks are
    // 18000 and 16000. The drop is a share of the hit, so it stays constant from peak to peak.
    const int64_t next = (int64_t{mixed.peakDecay} * peak - int64_t{hitLevel} * mixed.peakDrop) * 2;
    int32_t h = next > accMax ? 32767 : clampQ15(next >> 16);
    if (h <= 0) {
        repeats = 0;
        h = 0;
    }
    target = peak = h;
    inc = pack(wmul(constants.attackInc, h));
    mult = 0;
    // repeats counts the peaks after the first, so 3 gives four in all. It reaches 0 as the last
    // rise starts, which tells endSegment() to use the final tail at its top; clearing peak lets
    // the next hit start afresh.
    repeats = wrap16(int64_t{repeats} - 1);
    if (repeats == 0)
        peak = 0;
}

void NoiseChannel::filterEnvelopeStep()
{
    if (countdown > 0)
        --countdown;
    // Reached by a hold running out or straight after choke(). Setting -1 makes this happen once;
    // keeping the high half of inc preserves the linear step of a choke.
    if (countdown == 0) { // the GATE hold ends
        mult = 4096;
        inc &= ~0xFFFF;
        countdown = -1;
    }
    updateCoefficients();
}

void NoiseChannel::rangeStep()
{
    // Scaling is limited to falls towards 0, so a nonzero target can be compared and stored
    // unscaled. Below 16384 the doubled level still fits.
    if (target != 0 || highHalf(level) >= 16384 || rangeShift >= 16)
        return;
    ++rangeShift;
    level = makeWord(doubleQ15(highHalf(level)), lowHalf(level));
    // inc must double with level; mult need not, as its share grows with level by itself.
    const int64_t twice = int64_t{inc} * 2;
    inc = makeWord(clampQ15(twice >> 16), static_cast<int32_t>(twice & 0xFFFF));
    // hp is left out here and in renormalise() because process() overwrites it without reading it.
    for (NoiseFilterStage* stage : {&stage1, &stage2}) {
        stage->lp = doubleQ15(stage->lp);
        stage->a = doubleQ15(stage->a);
        stage->b = doubleQ15(stage->b);
        stage->bp = doubleQ15(stage->bp);
    }
}

void NoiseChannel::renormalise()
{
    inc >>= rangeShift;
    level = makeWord(renormaliseQ15(highHalf(level), rangeShift), lowHalf(level));
    for (NoiseFilterStage* stage : {&stage1, &stage2}) {
        stage->lp = renormaliseQ15(stage->lp, rangeShift);
        stage->a = renormaliseQ15(stage->a, rangeShift);
        stage->b = renormaliseQ15(stage->b, rangeShift);
        stage->bp = renormaliseQ15(stage->bp, rangeShift);
    }
    rangeShift = 0;
}

void NoiseChannel::choke()
{
    inc = chokeInc;
    mult = 1024;
    target = 0;
    countdown = 0; // the next filter-envelope step speeds the fall up
    mixed.repeats = 0;
    mixed.peakDecay = 0;
    mixed.peakDrop = 32767; // no further peak
    for (NoiseFilterStage* stage : {&stage1, &stage2}) {
        const int32_t hp = stage->hp;
        *stage = NoiseFilterStage{};
        stage->hp = hp;
    }
}

int32_t NoiseChannel::cutoffControl(int32_t freqCoef, int32_t envAmount, int32_t levelHigh, int32_t shift,
                                    int32_t c, int32_t d)
{
    // The shift takes the range scaling back out of the level. Example: freqCoef 6550, level 8192
    // at shift 0 and amount 16375 add up to u = 10644.
    const int64_t p = scaleBy(int64_t{2} * levelHigh * envAmount, shift);
    const int32_t u = rnd(int64_t{freqCoef} * 65536 + p);
    const int32_t l = wrap16(int64_t{fmul(c, u)} + d);
    return std::max(l, 0);
}

int32_t NoiseChannel::dampingControl(int32_t resGain, int32_t mantissa, int32_t exponent)
{
    const int64_t a = sat40(2 * scaleBy(int64_t{2} * resGain * mantissa, exponent));
    // The exponent is applied twice because both mantissas in the square carry it.
    const int64_t b = scaleBy(scaleBy(int64_t{2} * mantissa * mantissa, exponent), exponent);
    const int64_t sum = a + b;
    return sum > accMax ? 32767 : clampQ15(sum >> 22);
}

int32_t NoiseChannel::inputFactor(int32_t control) const
{
    switch (filterType) {
    case 0:
    case 1:
        return inputScale;
    case 2:
    case 3:
        // dampCoef still holds the value of the previous updateCoefficients() call, which sets it
        // after the input gain.
        return rnd(int64_t{4} * dampCoef * inputScale);
    case 4:
    case 5: {
        const int32_t p2 = fmul(control, control);
        const int32_t p3 = fmul(p2, control);
        // The gain falls as the cutoff rises: a control of 32767 gives sum 32764 and w 31996,
        // leaving 771 / 32768 of inputScale.
        const int32_t sum = wrap16((p3 >> 1) + (p2 >> 2) + (control >> 2));
        const int32_t w = rnd(int64_t{sum} * 64000);
        return fmul(32767 - w, inputScale);
    }
    default: {
        // t peaks at 8192 for resGain 16384, so the control lowers the gain by a quarter at most.
        const int32_t t = rnd(int64_t{65536 - 2 * resGain} * resGain);
        return fmul(32767 - fmul(t, control), inputScale);
    }
    }
}

void NoiseChannel::updateCoefficients()
{
    const EngineTables& t = engineTables();
    const int32_t control = cutoffControl(freqCoef, filterEnvAmount, highHalf(level), rangeShift, c, d);
    const auto index = static_cast<size_t>(control / 64);

    const int32_t m = inputFactor(control);
    inputGain = static_cast<int32_t>((static_cast<uint32_t>(mixGain) * static_cast<uint16_t>(m)) >> 16);

    const int32_t mantissa = t.filterFreqMantissa[index];
    const int32_t exponent = t.filterFreqExponent[index];
    const int32_t damping = dampingControl(resGain, mantissa, exponent);
    const auto di = static_cast<size_t>(damping / 64);
    const int32_t r0 = t.resonanceDamping[di];
    // Interpolates between neighbouring entries: damping 100 gives di = 1 and 36/64 of the way to
    // entry 2. The largest damping, 32767, gives di = 511, so the table needs an entry 512.
    const int32_t r = r0 + (((t.resonanceDamping[di + 1] - r0) * (damping % 64)) >> 6);

    cutoffCoef = rnd(scaleBy(int64_t{2} * r * mantissa, exponent));
    dampCoef = fmul(resGain, r);
}

} // namespace zarvo
