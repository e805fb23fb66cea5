/*
 * Advances six drum channels by one sample per tick: noise and tone units run first, their outputs
 * and the click go through each channel's distortion and equalizer, and the mixer combines the
 * results one tick later. The reference path runs plain scalar code, while the fast path skips
 * resting work and may use vector kernels that keep the noise filter state outside the channel
 * objects. Code that touches that state between ticks therefore goes through noiseWithState.
 * Setters clamp or reject their input, and those that could end a rest clear restKnown.
 */
#include "engine/DrumEngine.h"

#include "engine/ChannelPath.h"
#include "engine/ChannelToneSetup.h"
#include "engine/EngineTables.h"
#include "engine/FixedPoint.h"
#include "engine/OutputLanes.h"

#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

// Does no range check: callers pass a channel already known to be valid.
size_t at(int32_t channel) { return static_cast<size_t>(channel); }

bool silent(const std::array<int64_t, numChannels>& v)
{
    // The OR is 0 only if all the values are 0; positive and negative samples cannot cancel as
    // they could in a sum.
    int64_t bits = 0;
    for (int64_t x : v)
        bits |= x;
    return bits == 0;
}

} // namespace

// Reserves the queues so that filling them up to capacity does not allocate during a tick. Every
// parameter is applied before the channel and tone setups are made from them. The last call passes
// the current path back in, which sets the tone shortcuts, chooses the vector kernels and loads
// the noise filter state if they are used.
DrumEngine::DrumEngine(bool timedControlMode) : timedControl(timedControlMode), mix(timedControlMode)
{
    engineTables();
    pending.reserve(triggerCapacity);
    taken.reserve(triggerCapacity);
    due.reserve(EchoQueue::capacity);
    buses.fill(true);
    for (ClickVoice& click : clicks)
        click.setup(0, 0);
    mix.setMasterLevel(master);
    for (int32_t c = 0; c < numChannels; ++c) {
        // Default notes run upwards from 36 and chromatic channels from 1: the third channel gets
        // note 38 and MIDI channel 3.
        midi[at(c)].note = 36 + c;
        midi[at(c)].chromaticChannel = c + 1;
        for (int32_t id = 0; id < numParams; ++id)
            applyParam(c, id, -1);
        setupChannel(c);
        tones[at(c)].setSetup(toneSetupFor(params[at(c)]), 0);
    }
    useReferencePath(reference);
}

// ---- Tick -------------------------------------------------------------------------

void DrumEngine::tick(std::span<int32_t, numOutputs> out, const UnitOverrides* overrides, ChannelTaps* taps)
{
    // A tick can change any unit, so an earlier finding of rest no longer counts.
    restKnown = false;
    // Control work runs before the sound in normal mode, so it affects this sample; in timed mode
    // it runs at the end and affects the next one.
    if (!timedControl)
        controlStep();

    noise.step();
    const bool independent = noiseIndependent && !timedControl;
    for (int32_t c = 0; c < numChannels; ++c)
        noiseSamples[at(c)] = noise.sample(c, independent);

    runChannelPaths(overrides, taps);

    // A channel routed to a disabled aux bus plays on the main bus.
    std::array<int32_t, numChannels> bus{};
    for (size_t c = 0; c < numChannels; ++c) {
        const int32_t b = routes[c].output;
        // Bus 0 is a valid fallback because setBusEnabled refuses to change it, and setOutput
        // keeps the index in range.
        bus[c] = buses[static_cast<size_t>(b)] ? b : 0;
    }
    // Six silent channels mix to silence on every bus.
    if (!reference && silent(previousOutputs))
        std::fill(out.begin(), out.end(), 0);
    else if (vectorLanes())
        mixLanes(mix, previousOutputs, bus, out, lanesIn);
    else
        mix.mix(previousOutputs, bus, out);
    // Copied after the mix, so the buses carry each channel's sample one tick late. Moving this
    // line above the mix would remove that delay and change the output.
    previousOutputs = outputs;

    // The clicks advance after the channel paths have read their outputs, so a path hears the
    // click value of the previous tick.
    if (vectorLanes())
        clickLanes(clicks, noiseSamples, lanesIn);
    else
        for (int32_t c = 0; c < numChannels; ++c)
            if (reference || !clicks[at(c)].atRest())
                clicks[at(c)].tick(noiseSamples[at(c)]);

    // Incremented before the test, so from a count of 0 the second tick is the first to smooth.
    // The 16-bit wrap keeps the rhythm, since 65536 is a multiple of 4.
    ++smoothingCounter;
    ++clock;
    if (smoothingCounter % 4 == 2) {
        if (vectorLanes())
            smoothLanes(mix, lanesIn);
        else
            mix.smooth();
    }
    for (uint16_t& counter : stageCounters)
        ++counter;

    if (timedControl)
        timedControlStep();
}

// The six channel paths, one stage at a time across the channels. Channels share
// no state here, so this is the channel-by-channel order of work regrouped; it puts
// six independent recursions (filter states, envelopes) side by side, where the
// processor can overlap them instead of waiting on one channel's chain at a time.
void DrumEngine::runChannelPaths(const UnitOverrides* overrides, ChannelTaps* taps)
{
    if (lanes)
        noiseLanes.tick(noiseChannels, noiseSamples);
    else
        for (size_t c = 0; c < numChannels; ++c)
            if (reference || !noiseChannels[c].atRest())
                noiseChannels[c].tick(noiseSamples[c]);
    // The tone units tick on every sample, even for channels whose path is skipped below.
    std::array<int64_t, numChannels> tone{};
    for (size_t c = 0; c < numChannels; ++c)
        tone[c] = tones[c].tick();

    // The vector version has no overrides argument, so ticks with overrides take the scalar loop.
    if (vectorLanes() && overrides == nullptr) {
        runChannelPathLanes(tone, taps);
        return;
    }

    // A channel whose units all give 0 and whose equalizer rests gives 0 (every stage
    // maps 0 to 0 there, so its taps read 0 as well): its arithmetic is skipped on the
    // fast path.
    const bool mayRest = !reference && overrides == nullptr;
    // Starting from zeros gives a skipped channel zero taps without further work.
    std::array<int64_t, numChannels> u{}, x{}, y{}, z{};
    for (size_t c = 0; c < numChannels; ++c) {
        int64_t t = tone[c];
        int32_t n = noiseChannels[c].output;
        int32_t s = noiseChannels[c].rangeShift;
        int32_t k = clicks[c].output;
        // The distortion amount must be 0 as well: with a non-zero amount, process may return a
        // held or shaped value for input 0, or move a phase.
        if (mayRest && (t | n | k) == 0 && distortions[c].amount == 0 && equalizers[c].atRest()) {
            outputs[c] = 0;
            continue;
        }
        // Overrides replace only what the path reads; the units themselves have already ticked and
        // keep their own state.
        if (overrides != nullptr) {
            const UnitOverride& o = (*overrides)[c];
            t = o.tone;
            n = o.noise;
            s = o.noiseShift;
            k = o.click;
        }
        const ChannelStages stages = channelPath(t, n, s, k, distortions[c], equalizers[c]);
        u[c] = stages.sum;
        x[c] = stages.shaped;
        y[c] = stages.distorted;
        z[c] = stages.clicked;
        outputs[c] = stages.output;
    }

    if (taps != nullptr) {
        auto& tap = *taps;
        for (size_t c = 0; c < numChannels; ++c) {
            // Five blocks of six, one block per stage: the distorted signal of channel 2 is at 2 +
            // 12 = 14.
            tap[c] = u[c];
            tap[c + 6] = x[c];
            tap[c + 12] = y[c];
            tap[c + 18] = z[c];
            tap[c + 24] = outputs[c];
        }
    }
}

// The channel paths after the units, six channels side by side; skipped when every
// channel rests as above.
void DrumEngine::runChannelPathLanes(const std::array<int64_t, numChannels>& tone, ChannelTaps* taps)
{
    ChannelPathInputs in;
    bool resting = true;
    for (size_t c = 0; c < numChannels; ++c) {
        in.tone[c] = tone[c];
        in.noise[c] = noiseChannels[c].output;
        in.noiseShift[c] = noiseChannels[c].rangeShift;
        in.click[c] = clicks[c].output;
        // The kernel handles all the channels together, so one that is not at rest sends all six
        // through it.
        resting = resting && (tone[c] | in.noise[c] | in.click[c]) == 0 && distortions[c].amount == 0 &&
                  equalizers[c].atRest();
    }
    if (!resting) {
        channelPathLanes(in, distortions, equalizers, outputs, taps, lanesIn);
        return;
    }
    // Clearing is needed because outputs and the caller's taps may still hold values from an
    // earlier tick.
    outputs.fill(0);
    if (taps != nullptr)
        taps->fill(0);
}

// Each stage counter value selects at most one group of slow updates.
void DrumEngine::dispatchStages(int32_t c)
{
    const uint16_t counter = stageCounters[at(c)];
    NoiseChannel& noiseChannel = noiseChannels[at(c)];
    ClickVoice& click = clicks[at(c)];
    ToneVoice& tone = tones[at(c)];
    if ((counter & 1) != 0) {
        // On the fast path, steps that would change nothing are left out.
        if (reference || !noiseChannel.envelopeIdle()) {
            // A rescale touches the filter state, which may live in the lanes, so it is brought
            // into the object first. Steps that cannot rescale avoid that cost.
            if (noiseChannel.envelopeStepMayRescale())
                noiseWithState(c);
            noiseChannel.envelopeStep();
        }
        if (reference || !click.excitationIdle())
            click.stepA();
        tone.stepFast();
    } else if (counter % 4 == 2) {
        click.stepB();
        tone.stepMid();
    } else if (counter % 16 == 8) {
        click.stepC();
        tone.stepSlow();
    } else if (counter % 32 == 16) {
        noiseChannel.filterEnvelopeStep();
        tone.stepBend();
    } else if ((counter & 0xFF) == 0x80) {
        tone.renormalise();
        noiseWithState(c).rangeStep();
    }
}

// ---- Echo settings ------------------------------------------------------------------

EchoClock DrumEngine::echoClock() const { return {echoSync, division, echoTempoStep, tempo, tempoValid}; }

EchoChannelSettings DrumEngine::echoSettings() const
{
    EchoChannelSettings settings;
    for (size_t c = 0; c < numChannels; ++c) {
        settings.feedback[c] = params[c][param::echo_feedback];
        settings.amount[c] = params[c][param::echo_amount];
    }
    return settings;
}

// Channel c's noise channel with its filter state in the object, for code that reads or
// changes that state outside the per-sample tick.
NoiseChannel& DrumEngine::noiseWithState(int32_t c)
{
    if (lanes)
        noiseLanes.lend(at(c), noiseChannels[at(c)]);
    return noiseChannels[at(c)];
}

// Both paths must continue from the same filter state, so it is handed over only when the owner
// changes. Loading again while the lanes already own it would overwrite live state with the
// objects' older copy.
void DrumEngine::useReferencePath(bool useReference)
{
    restKnown = false;
    reference = useReference;
    for (ToneVoice& tone : tones)
        tone.useShortcuts(!reference);
    // The filter state moves to whichever code runs the noise channels from now on.
    const InstructionSet set = instructionSet();
    const bool next = !reference && set >= InstructionSet::avx2;
    lanesIn = set >= InstructionSet::avx512 ? LaneSet::avx512 : LaneSet::avx2;
    if (next && !lanes)
        noiseLanes.load(noiseChannels);
    else if (!next && lanes)
        for (size_t c = 0; c < numChannels; ++c)
            noiseLanes.lend(c, noiseChannels[c]);
    // Updated last, because the branches above compare the old owner with the new one.
    lanes = next;
}

// Each control mode has its own store of repeats: the queue in normal mode, and in timed mode
// slots that count as pending unless marked free.
bool DrumEngine::echoesPending() const
{
    if (!timedControl)
        return !echoes.empty();
    return std::any_of(timed.slots.begin(), timed.slots.end(),
                       [](const EchoSlot& slot) { return slot.channel != EchoSlot::freeChannel; });
}

// ---- Setters --------------------------------------------------------------------------

void DrumEngine::setMasterLevel(int32_t level)
{
    restKnown = false;
    master = std::clamp(level, 0, 127);
    mix.setMasterLevel(master);
}

// The echo setters only store values, since echoClock() collects them afresh at each call. They
// leave restKnown alone because pending echoes are checked separately at each rest test.
void DrumEngine::setEchoTempo(int32_t step) { echoTempoStep = std::clamp(step, 0, 570); }

void DrumEngine::setEchoDivision(int32_t d) { division = std::clamp(d, 0, 10); }

void DrumEngine::setMidiChannel(int32_t channel) { globalMidiChannel = std::clamp(channel, 0, 16); }

void DrumEngine::setHostTempo(double bpm, bool valid)
{
    // NaN fails the comparison, so it counts as no tempo.
    if (valid && bpm > 0.0) {
        tempo = bpm;
        tempoValid = true;
    } else {
        // The last valid tempo stays stored; only the flag tells readers not to rely on it.
        tempoValid = false;
    }
}

void DrumEngine::setBusEnabled(int32_t bus, bool enabled)
{
    // Bus 0 is excluded since tick sends the channels of disabled buses there.
    if (bus >= 1 && bus < numBuses)
        buses[static_cast<size_t>(bus)] = enabled;
}

void DrumEngine::setMute(int32_t channel, bool mute)
{
    if (!isValidChannel(channel))
        return;
    routes[at(channel)].mute = mute;
    applyEffectiveMutes();
}

void DrumEngine::setSolo(int32_t channel, bool solo)
{
    if (!isValidChannel(channel))
        return;
    routes[at(channel)].solo = solo;
    applyEffectiveMutes();
}

// Recomputes every channel, because one solo change can alter the mute of all the others. With
// only channel 2 soloed, the other five are muted; a channel that is both muted and soloed stays
// muted.
void DrumEngine::applyEffectiveMutes()
{
    restKnown = false;
    const bool anySolo = std::any_of(routes.begin(), routes.end(), [](const ChannelRouting& r) { return r.solo; });
    for (int32_t c = 0; c < numChannels; ++c)
        mix.setChannelMute(c, routes[at(c)].mute || (anySolo && !routes[at(c)].solo));
}

void DrumEngine::setOutput(int32_t channel, int32_t bus)
{
    // The unsigned cast turns a negative bus into a huge number, so one comparison rejects both
    // ends; -1 and numBuses both select bus 0.
    if (isValidChannel(channel))
        routes[at(channel)].output = static_cast<uint32_t>(bus) < numBuses ? bus : 0;
}

void DrumEngine::setMidiNote(int32_t channel, int32_t note)
{
    if (isValidChannel(channel))
        midi[at(channel)].note = std::clamp(note, 0, 127);
}

void DrumEngine::setVelocityCurve(int32_t channel, int32_t curve)
{
    if (isValidChannel(channel))
        midi[at(channel)].velocityCurve = std::clamp(curve, 0, 5);
}

void DrumEngine::setChromatic(int32_t channel, bool chromatic)
{
    if (isValidChannel(channel))
        midi[at(channel)].chromatic = chromatic;
}

void DrumEngine::setChromaticChannel(int32_t channel, int32_t midiChannel)
{
    if (isValidChannel(channel))
        midi[at(channel)].chromaticChannel = std::clamp(midiChannel, 1, 16);
}

// Commits the waiting waves outside a tick. A new wave may change what a tone does, so rest has to
// be established again.
void DrumEngine::flushPendingWaves()
{
    restKnown = false;
    for (ToneVoice& tone : tones)
        tone.commitPendingWave();
}

// ---- Read-only views ------------------------------------------------------------------

namespace {
// The unit views return references and need a real object, so an invalid channel falls back to
// channel 0.
size_t viewIndex(int32_t channel) { return isValidChannel(channel) ? static_cast<size_t>(channel) : 0; }
} // namespace

bool DrumEngine::busEnabled(int32_t bus) const
{
    // The range test comes first, so an invalid bus reads as disabled without indexing the array.
    return static_cast<uint32_t>(bus) < numBuses && buses[static_cast<size_t>(bus)];
}

int32_t DrumEngine::paramValue(int32_t channel, int32_t id) const
{
    if (!isValidChannel(channel) || !isValidParamId(id))
        return 0;
    return params[at(channel)][id];
}

ChannelRouting DrumEngine::routing(int32_t channel) const
{
    return isValidChannel(channel) ? routes[at(channel)] : ChannelRouting{};
}

MidiSetup DrumEngine::midiSetup(int32_t channel) const
{
    return isValidChannel(channel) ? midi[at(channel)] : MidiSetup{};
}

int32_t DrumEngine::pitchOffset(int32_t channel) const
{
    return isValidChannel(channel) ? pitchOffsets[at(channel)] : 0;
}

uint16_t DrumEngine::stageCounter(int32_t channel) const
{
    return isValidChannel(channel) ? stageCounters[at(channel)] : 0;
}

const ToneVoice& DrumEngine::toneVoice(int32_t channel) const { return tones[viewIndex(channel)]; }

// Although const, this may write the lane state into the mutable channel object so that the caller
// sees current values. It must therefore run on the thread that ticks the engine.
const NoiseChannel& DrumEngine::noiseChannel(int32_t channel) const
{
    const size_t c = viewIndex(channel);
    if (lanes)
        noiseLanes.lend(c, noiseChannels[c]);
    return noiseChannels[c];
}

} // namespace zarvo
