#include "engine/ClickVoice.h"

#include "engine/ClickTable.h"
#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"

#include <algorithm>

namespace zarvo {

namespace {

constexpr int32_t lastNoiseType = 8;
constexpr int32_t lastPulseType = 26;

int32_t sineAt(int32_t phase) { return engineTables().sine[wrapU16(phase) >> 5]; }

} // namespace

void ClickVoice::setup(int32_t type, int32_t level)
{
    clickType = std::clamp(type, 0, ClickTable::typeCount - 1);
    clickLevel = std::clamp(level, 0, 50);
    noiseWeight = clickType <= lastNoiseType ? 32767 : 0;
    pulseWeight = clickType > lastNoiseType && clickType <= lastPulseType ? 32767 : 0;
    toneWeight = clickType > lastPulseType ? 32767 : 0;

    const ClickTypeRow& row = clickTable().rows[static_cast<size_t>(clickType)];
    ampDecay = row.ampDecay;
    pulseLength = row.pulseLength;
    baseIncrement = row.baseIncrement;
    sweep1 = row.sweep1;
    sweep2 = row.sweep2;
    sweepDecay = row.sweepDecay;

    const int32_t k = clickLevel == 50 ? 32767 : clickLevel * 655;
    const int32_t m = fmul(row.scale, fmul(k, k)); // square-law level
    g0 = fmul(m, row.b0);
    g1 = fmul(m, row.b1);
    g2 = row.a1;
}

void ClickVoice::trigger(int32_t hitLevel)
{
    const int32_t v = std::clamp(hitLevel, 0, 32767);
    const int32_t d = fmul(v, v);
    // Amplitudes add up over repeated hits; the pulse and the sweep restart.
    toneAmp = clampQ15(int64_t{toneAmp} + fmul(d, toneWeight));
    noiseAmp = clampQ15(int64_t{noiseAmp} + fmul(d, noiseWeight));
    pulse = rnd(int64_t{d} * pulseWeight); // d * weight * 2 >> 17, about d / 2
    pulseCount = pulseLength;
    sweepEnv = 32767;
    updateIncrements();
    phase1 = 0;
    phase2 = 0;
    toneSum = 0;
}

// Amplitudes, tone sum, pulse, noise, excitations, output and the filter gains are
// all Q15 values, so every sum stays below 2^34: the 40-bit saturations of the
// defining order cannot engage and are left out.
int32_t ClickVoice::tick(int32_t noiseSample)
{
    const int64_t tonal = 2 * (int64_t{toneAmp} * toneSum + int64_t{pulse} * 32768);
    const int32_t e = rnd(tonal + int64_t{2} * noiseAmp * noiseSample);
    const int64_t fed = 2 * (int64_t{previousExcitation} * g1 + int64_t{g0} * e);
    output = rnd(fed + int64_t{2} * g2 * output);
    previousExcitation = e;
    return output;
}

void ClickVoice::stepA()
{
    if ((pulseCount & 1) == 0)
        pulse = 0;
    toneAmp = (toneAmp * ampDecay) >> 15;
    noiseAmp = (noiseAmp * ampDecay) >> 15;
    // The tone sum only sounds times toneAmp, which never rises again before a
    // trigger, and a trigger restarts the sum and both phases: nothing to do while
    // the tone is silent (always, for the noise and pulse types).
    if (toneAmp == 0)
        return;
    toneSum = rnd((int64_t{sineAt(phase1)} + sineAt(phase2)) * 32768); // mean of the two sines
    phase1 = static_cast<int32_t>(wrapU16(int64_t{phase1} + increment1));
    phase2 = static_cast<int32_t>(wrapU16(int64_t{phase2} + increment2));
}

void ClickVoice::stepB() { pulseCount = std::max(pulseCount - 2, 0); }

void ClickVoice::stepC()
{
    sweepEnv = (sweepEnv * sweepDecay) >> 15;
    updateIncrements();
}

void ClickVoice::updateIncrements()
{
    const int64_t acc = sat40(2 * (int64_t{sweepEnv} * sweep1 + int64_t{baseIncrement} * 32768));
    increment1 = rnd(acc);
    increment2 = rnd(acc + int64_t{2} * sweepEnv * sweep2);
}

} // namespace zarvo
