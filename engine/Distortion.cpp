#include "engine/Distortion.h"

#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"

#include <algorithm>

namespace zarvo {

void Distortion::set(int32_t newAmount, int32_t newType)
{
    amount = std::clamp(newAmount, 0, 50);
    type = std::clamp(newType, 0, 2);
    if (amount == 0)
        return; // coefficients load when the amount becomes non-zero
    const EngineTables& t = engineTables();
    const auto i = static_cast<size_t>(amount);
    if (type == drive) {
        driveGain = t.driveGain[i];
        driveMakeup = t.driveMakeup[i];
    } else if (type == sampleHold) {
        holdRate = wrapU16(t.sampleHoldRate[i]);
    } else {
        ringIncrement = wrapU16(t.ringIncrement[i]);
    }
}

int64_t Distortion::process(int64_t x)
{
    if (amount == 0)
        return x;
    if (type == drive)
        return shape(x);
    if (type == sampleHold)
        return sampleAndHold(x);
    return ringModulate(x);
}

bool Distortion::restsAtZero() const
{
    if (amount == 0 || type == ring)
        return true;
    return type == drive ? shape(0) == 0 : held == 0; // a held 0 is all the hold can give
}

void Distortion::advanceAtRest(int64_t ticks)
{
    if (amount == 0 || type == drive)
        return;
    const auto steps = static_cast<uint32_t>(ticks);
    if (type == sampleHold)
        holdPhase = (holdPhase + steps * holdRate) & 0xFFFFu;
    else
        ringPhase = (ringPhase + steps * ringIncrement) & 0xFFFFu;
}

// The drive gain and make-up are Q15 values, so neither wmul saturates (and the
// gained value never exceeds the accumulator's top); the curve segment value stays
// within 2^33.
int64_t Distortion::shape(int64_t x) const
{
    const auto& curve = engineTables().driveCurve;
    const int64_t a = wmulQ15(x, driveGain);
    const int32_t j = clampQ15(a >> 12);
    const int32_t i = j >> 8; // -128..127
    const int64_t r = (a >> 4) & 0xFFFF;
    const int64_t lo = curve[static_cast<size_t>(i + 128)];
    const int64_t hi = curve[static_cast<size_t>(i + 129)];
    const int64_t v = lo * 65536 + r * (hi - lo);
    return wmulQ15(v, driveMakeup);
}

int64_t Distortion::sampleAndHold(int64_t x)
{
    const uint32_t next = wrapU16(int64_t{holdPhase} + holdRate);
    if (holdPhase < 32768 && next >= 32768) { // the phase climbs through the half: take a value
        holdPhase = next;
        held = clampQ15(x >> 16);
        return x;
    }
    holdPhase = next;
    return int64_t{held} * 65536;
}

int64_t Distortion::ringModulate(int64_t x)
{
    const int32_t s = engineTables().sine[ringPhase >> 5];
    ringPhase = wrapU16(int64_t{ringPhase} + ringIncrement);
    // x is at most 2^37 and the sine a Q15 value: the sum stays below 2^39.
    return wmulQ15(x, s) + (x >> 1); // modulated signal plus half the dry one
}

} // namespace zarvo
