#include "engine/ToneVoice.h"

#include "engine/PartialRecords.h"
#include "engine/ToneArithmetic.h"
#include "engine/ToneTables.h"

#include <algorithm>
#include <initializer_list>

namespace zarvo {
namespace {

// Selectors that have work in each control-rate step (bit s for selector s).
constexpr uint32_t selectors(std::initializer_list<int> list)
{
    uint32_t mask = 0;
    for (int s : list)
        mask |= 1u << s;
    return mask;
}
constexpr uint32_t fastSelectors = selectors({0, 1, 2, 3, 4, 5, 6, 8, 9, 11});
constexpr uint32_t midSelectors = selectors({4, 7, 10, 12});
constexpr uint32_t slowSelectors = selectors({1, 2, 3, 4, 5, 6});

constexpr bool has(uint32_t mask, int32_t selector) { return ((mask >> selector) & 1u) != 0; }

// Every value inside its parameter's range: the tables are indexed with them.
ToneSetup clamped(const ToneSetup& s)
{
    ToneSetup c;
    c.waveCode = std::clamp(s.waveCode, 0, 39);
    c.spectra = std::clamp(s.spectra, 0, 99);
    c.timbre = std::clamp(s.timbre, 0, 50);
    c.timbreEnv = std::clamp(s.timbreEnv, 0, 50);
    c.timbreDecay = std::clamp(s.timbreDecay, 0, 50);
    c.punch = std::clamp(s.punch, 0, 5);
    c.decayType = std::clamp(s.decayType, 0, 1);
    c.decay = std::clamp(s.decay, 0, 50);
    c.decayLow = std::clamp(s.decayLow, 0, 51);
    c.pitch = std::clamp(s.pitch, 0, 255);
    c.bend = std::clamp(s.bend, 0, 100);
    c.bendTime = std::clamp(s.bendTime, 0, 50);
    return c;
}

int32_t punchAmountFor(int32_t punch) { return punch == 4 ? 32767 : punch == 5 ? -16384 : 0; }

constexpr size_t index(int32_t i) { return static_cast<size_t>(i); }

} // namespace

int32_t algorithmForWave(int32_t waveCode)
{
    switch (waveCode) {
    case 0: return 11;
    case 21:
    case 22: return 10;
    case 23: return 0;
    case 24: return 2;
    case 25: return 3;
    case 26: return 1;
    case 28:
    case 32:
    case 33: return 8;
    case 29:
    case 30:
    case 31:
    case 34: return 9;
    case 35: return 6;
    case 36: return 4;
    case 37: return 5;
    case 38:
    case 39: return 7;
    default: return 12;
    }
}

ToneVoice::ToneVoice()
{
    frame.algorithm = algorithmForWave(frame.setup.waveCode);
    partialSave = partial;
    selectAlgorithm(frame.algorithm);
    withFamily([&](auto& family) { family.clearAmplitude(frame); });
    loadPartials();
    updateBendDepth();
    bendDecay = toneTables().decayMultiplier[index(frame.setup.bendTime)];
    configureFamily();
    updateRates(15);
    // A fresh voice plays at its pitch from the start: the holds, sweeps and reciprocals
    // that a hit's slow step takes from the increments must not see zeros.
    updateIncrements();
}

void ToneVoice::setSetup(const ToneSetup& requested, uint32_t flags)
{
    const ToneSetup s = clamped(requested);
    const bool waveChange = s.waveCode != plannedWave() || (flags & 16) != 0;
    const ToneSetup old = frame.setup;
    frame.setup = s;
    frame.setup.waveCode = old.waveCode;
    if (s.decayLow != 0)
        frame.softDecay = s.decayLow - 1;
    if (waveChange) {
        fadeOut();
        change.pendingWave = s.waveCode;
        change.waveCountdown = 5;
        change.fading = false;
    }
    if (s.spectra != old.spectra || (flags & 4) != 0)
        loadPartials();
    const bool pitchChanged = s.pitch != old.pitch;
    if (s.bend != old.bend || (flags & 32) != 0 || (old.waveCode == 34 && (pitchChanged || (flags & 8) != 0)))
        updateBendDepth();
    bendDecay = toneTables().decayMultiplier[index(s.bendTime)];
    punchAmount = punchAmountFor(s.punch);
    configureFamily();

    const bool timbreChanged = s.timbre != old.timbre;
    const bool timbreDecayChanged = s.timbreDecay != old.timbreDecay;
    uint32_t mask = flags & 15;
    if (s.decay != old.decay || (s.decayLow != old.decayLow && s.decayLow != 0) || timbreChanged || timbreDecayChanged)
        mask |= 1;
    if (timbreChanged || s.timbreEnv != old.timbreEnv || timbreDecayChanged)
        mask |= 2;
    if (s.spectra != old.spectra)
        mask |= 4;
    if (pitchChanged)
        mask |= 8;
    if (mask != 0)
        updateRates(mask);
    if (pitchChanged)
        updateIncrements(); // so a hit right after a pitch change steps from the new pitch
}

void ToneVoice::scheduleWave(int32_t waveCode, int32_t countdown, bool fade)
{
    fadeOut();
    change.pendingWave = std::clamp(waveCode, 0, 39);
    change.waveCountdown = std::max(countdown, 0);
    change.fading = fade;
}

void ToneVoice::commitPendingWave()
{
    if (change.pendingWave >= 0)
        switchWave();
}

void ToneVoice::countDownWave()
{
    if (change.waveCountdown <= 0)
        return;
    --change.waveCountdown;
    if (change.waveCountdown == 0 && change.pendingWave >= 0)
        switchWave();
}

void ToneVoice::switchWave()
{
    frame.setup.waveCode = change.pendingWave;
    change.pendingWave = -1;
    change.waveCountdown = 0;
    change.fading = false;
    selectAlgorithm(algorithmForWave(frame.setup.waveCode));
    configureFamily();
    withFamily([&](auto& family) { family.clearAmplitude(frame); });
    loadPartials();
    updateBendDepth();
    updateRates(15);
    updateIncrements(); // the new wave's partials and pitch scale, for its first slow steps
}

// Analog selectors share one live area and keep a saved copy each; H1 and the other
// partial-bank waves share one and swap it with a single saved copy.
void ToneVoice::selectAlgorithm(int32_t selector)
{
    frame.algorithm = selector;
    if (selector <= 5 && selector != analogBank) {
        analogBanks[index(analogBank)] = analog;
        analog = analogBanks[index(selector)];
        analogBank = selector;
    } else if ((selector == 11 || selector == 12) && selector != partialBank) {
        std::swap(partial, partialSave);
        partialBank = selector;
    }
}

void ToneVoice::fadeOut()
{
    withFamily([&](auto& family) { family.fadeOut(frame); });
}

void ToneVoice::updateRates(uint32_t mask)
{
    if ((mask & 1) != 0)
        withFamily([&](auto& family) { family.updateRates(frame); });
    if (change.fading)
        fadeOut(); // a rate update never cancels a fade in progress
}

void ToneVoice::choke()
{
    analog.choke();
    tbridge.choke();
    ring.choke();
    fm.choke();
    cymbal.choke();
    partial.choke();
}

void ToneVoice::setGain(int32_t gain)
{
    frame.gain = clampQ15(gain);
    configureFamily();
}

// Families that cache values of the setup and the gain refresh them here, so their
// samples never recompute them. Another family's cache is refreshed when it takes over.
void ToneVoice::configureFamily()
{
    withFamily([&](auto& family) {
        if constexpr (requires { family.configure(frame); })
            family.configure(frame);
    });
}

void ToneVoice::loadPartials()
{
    incrementsCurrent = false;
    const ToneSetup& s = frame.setup;
    const ToneTables& t = toneTables();
    switch (frame.algorithm) {
    case 6:
        pitchModA = t.tbridgePitch[index(s.spectra)];
        pitchModB = 0;
        ratio[1] = 32767;
        break;
    case 7: {
        const auto& row = ringRatioRows[s.waveCode == 39 ? 1 : 0];
        pitchModA = pitchModB = 0;
        std::copy(row.begin() + 1, row.end(), ratio.begin() + 1);
        break;
    }
    case 10: {
        const auto& row = cymbalRatioRows[s.waveCode == 22 ? 1 : 0];
        pitchModA = pitchModB = 0;
        std::copy(row.begin() + 1, row.end(), ratio.begin() + 1);
        break;
    }
    case 11:
    case 12: {
        const PartialRecord& record = partialRecordFor(s.waveCode);
        pitchModA = record.pitchMode == 1 ? t.tbridgePitch[index(s.spectra)] : 0;
        pitchModB = record.pitchMode == 2 ? t.stretch[index(s.spectra)] : 0;
        for (int32_t i = 1; i < record.count; ++i)
            ratio[index(i)] = record.ratio[index(i)];
        break;
    }
    default: break; // the other algorithms read only the fundamental
    }
}

void ToneVoice::updateBendDepth()
{
    const ToneSetup& s = frame.setup;
    ScaledValue d = toneTables().bend[index(s.bend)];
    if (frame.algorithm == 10 && d.mantissa > 0)
        d = scaledMul(d, {0, 528}); // cymbal up-bends are shallower
    if (s.waveCode == 34) {
        const int32_t limit = toneTables().c3Limit[index(s.pitch)];
        if (limit >= 0 && int64_t{limit} * 65536 - shiftAcc(int64_t{d.mantissa} * 65536, d.exponent) < 0)
            d = {0, limit};
    }
    bendDepth = d;
}

ToneVoice::IncrementInputs ToneVoice::incrementInputs() const
{
    const ToneSetup& s = frame.setup;
    IncrementInputs in;
    in.row = frame.algorithm == 10 ? 1 : s.waveCode == 34 ? 2 : 0;
    in.pitch = static_cast<int32_t>(std::clamp<int64_t>(int64_t{pitchOffset} + s.pitch, 0, 255));
    in.bendMod = bendMod;
    in.bendExponent = bendShift + bendDepth.exponent - 10;
    in.punchMod = punchMod;
    in.pitchModA = pitchModA;
    in.pitchModB = pitchModB;
    return in;
}

// The fundamental from the pitch, bent and punched, then each partial from the one below.
void ToneVoice::updateIncrements()
{
    const IncrementInputs in = incrementInputs();
    if (frame.skipSilence && incrementsCurrent && in == lastIncrementInputs)
        return;
    lastIncrementInputs = in;
    incrementsCurrent = true;
    const int64_t e = toneTables().pitchIncrement[index(in.row)][static_cast<size_t>(in.pitch)];

    const int64_t bend = shiftAcc(int64_t{bendMod} * e * 2, in.bendExponent);
    int64_t acc = sat40(bend + e * 65536);
    const int32_t f = rnd(acc);
    acc = std::max<int64_t>(sat40(acc + int64_t{punchMod} * f * 2), 0);
    frame.increment[0] = rnd(acc);

    acc = sat40(acc + e * ratio[1] * 2);
    const int32_t v = rnd(acc);
    const int32_t c = rnd(sat40(int64_t{pitchModA} * v * 64));
    acc = sat40(acc + int64_t{c} * 65536);
    int32_t g = rnd(acc);
    acc = sat40(acc + int64_t{pitchModB} * g * 2);
    frame.increment[1] = acc >= 0 ? rnd(acc) : 0;
    for (size_t i = 2; i < 16; ++i) {
        acc = sat40(acc + int64_t{g} * ratio[i] * 2);
        g = rnd(acc);
        acc = sat40(acc + int64_t{g} * pitchModB * 2);
        frame.increment[i] = acc >= 0 ? rnd(acc) : 0; // a negative sum only mutes this partial
    }
}

void ToneVoice::trigger(int32_t level, ToneRandom& random, int32_t lane)
{
    level = std::clamp(level, 0, 32767);
    const int32_t l2 = fmul(level, level);
    level4 = fmul(l2, l2);
    if (frame.setup.punch == 4 || frame.setup.punch == 5) {
        punchTimer = 2048; // about one period of the fundamental
        punchMod = fmul(punchAmount, level4);
    } else {
        punchTimer = 0;
        punchMod = 0;
    }
    withFamily([&](auto& family) { family.trigger(frame, level, random, lane); });

    // A hit louder than the decaying bend envelope restarts it at its own level.
    const int32_t current = bendShift < 16 ? highHalf(bendEnv) >> bendShift : 0;
    if (level >= current) {
        bendShift = 0;
        bendEnv = withHigh(bendEnv, level);
    }
    bendMod = fmul(bendDepth.mantissa, highHalf(bendEnv));
    updateIncrements();
}

int64_t ToneVoice::tick()
{
    lastOutput = withFamily([&](auto& family) { return family.tick(frame); });
    return lastOutput;
}

void ToneVoice::stepFast()
{
    if (has(fastSelectors, frame.algorithm))
        withFamily([&](auto& family) { family.stepFast(frame); });
}

void ToneVoice::stepMid()
{
    if (has(midSelectors, frame.algorithm))
        withFamily([&](auto& family) { family.stepMid(frame); });
}

void ToneVoice::stepSlow()
{
    if (has(slowSelectors, frame.algorithm))
        withFamily([&](auto& family) { family.stepSlow(frame); });
}

void ToneVoice::stepBend()
{
    bendEnv = exponentialDecayStep(bendEnv, bendDecay);
    punchTimer -= frame.increment[0];
    if (punchTimer < 0) {
        punchTimer = 0;
        punchMod = 0;
    } else {
        punchMod = punchTimer != 0 ? fmul(level4, punchAmount) : 0;
    }
    bendMod = fmul(bendDepth.mantissa, highHalf(bendEnv));
    updateIncrements();
}

namespace {

// Whether a tick gives 0 and moves only the phases (as advancePhases moves them), and
// every control step leaves the family as it is. With silent envelopes none of this
// depends on the phases (and no step reads them), so what holds now holds while the
// phases run on.
template <class Family>
bool keepsAtRest(const Family& family, const ToneFrame& frame)
{
    Family ticked = family;
    Family moved = family;
    moved.advancePhases(frame, 1);
    if (ticked.tick(frame) != 0 || !(ticked == moved))
        return false;
    Family copy = family;
    for (const auto step : {&Family::stepFast, &Family::stepMid, &Family::stepSlow, &Family::renormalise}) {
        (copy.*step)(frame);
        if (!(copy == family))
            return false;
    }
    return true;
}

} // namespace

bool ToneVoice::atRest() const
{
    if (!frame.skipSilence || change.waveCountdown != 0)
        return false;
    return withFamily([&](const auto& family) {
        if constexpr (requires { family.restsSilently(frame); })
            return family.restsSilently(frame) && keepsAtRest(family, frame);
        else
            return false;
    });
}

// stepBend and renormalise change nothing: the bend envelope sits at its fixed point,
// no punch runs, and the increments are current for inputs that stay as they are.
bool ToneVoice::bendAtRest() const
{
    return (bendShift >= 16 || bendEnv >= 0x40000000) && exponentialDecayStep(bendEnv, bendDecay) == bendEnv &&
           punchTimer == 0 && punchMod == 0 && frame.increment[0] >= 0 &&
           bendMod == fmul(bendDepth.mantissa, highHalf(bendEnv)) && incrementsCurrent &&
           incrementInputs() == lastIncrementInputs;
}

// Flattened like runAtRest, which it runs on a copy.
[[gnu::flatten]] int64_t ToneVoice::restSpan(uint16_t counter, int64_t ticks) const
{
    if (bendAtRest())
        return ticks;
    ToneVoice trial = *this;
    return trial.runAtRest(counter, ticks);
}

namespace {

// The stage counter values of the voice's own steps (see DrumEngine::dispatchStages).
bool bendSlot(uint16_t counter) { return counter % 32 == 16; }
bool renormaliseSlot(uint16_t counter) { return (counter & 0xFF) == 0x80; }

// Ticks from counter value c to the next one of those, at least 1.
int64_t ticksToNextSlot(uint16_t c)
{
    const int64_t toBend = ((16 - c - 1) & 31) + 1;
    const int64_t toRenormalise = ((0x80 - c - 1) & 0xFF) + 1;
    return std::min(toBend, toRenormalise);
}

} // namespace

// Flattened: its own copies of the steps, so the stage dispatch keeps them inlined.
[[gnu::flatten]] int64_t ToneVoice::runAtRest(uint16_t counter, int64_t ticks)
{
    int64_t done = 0;
    while (done < ticks) {
        const auto c = static_cast<uint16_t>(counter + done);
        if (bendSlot(c) || renormaliseSlot(c)) {
            const auto before = frame.increment;
            if (bendSlot(c))
                stepBend();
            else
                renormalise();
            if (frame.increment != before)
                return done;
        }
        const int64_t run = std::min(ticks - done, ticksToNextSlot(c));
        withFamily([&](auto& family) {
            if constexpr (requires { family.advancePhases(frame, run); })
                family.advancePhases(frame, run);
        });
        lastOutput = 0;
        done += run;
    }
    return done;
}

void ToneVoice::renormalise()
{
    if (bendShift < 16 && bendEnv < 0x40000000) {
        ++bendShift;
        bendEnv = dblHigh(bendEnv);
    }
    withFamily([&](auto& family) { family.renormalise(frame); });
}

} // namespace zarvo
