// DrumEngine: the whole-engine rest, where many silent ticks are advanced at once.

#include "engine/DrumEngine.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace zarvo {

namespace {

// Bitwise equality of plain integer structs (no padding, so the bytes are the value).
template <class T>
bool sameBits(const T& a, const T& b)
{
    static_assert(std::has_unique_object_representations_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether a step leaves the unit as it is.
template <class Unit, class Step>
bool keeps(const Unit& unit, Step step)
{
    Unit copy = unit;
    (copy.*step)();
    return sameBits(copy, unit);
}

// An equalizer fed 0 may settle on a fixed point other than 0 (the rounding holds it);
// there it gives 0 as well.
bool equalizerRests(const Equalizer& equalizer)
{
    Equalizer next = equalizer;
    return next.process(0) == 0 && next.low == equalizer.low && next.band == equalizer.band;
}

// No envelope, so the noise is multiplied by 0, and filter stages that 0 leaves as they
// are (rounding may hold them off 0) with an output of 0.
bool noiseRests(const NoiseChannel& channel)
{
    if (channel.output != 0 || (channel.level >> 16) != 0)
        return false;
    if (channel.atRest())
        return true;
    NoiseChannel next = channel;
    next.tick(0);
    return sameBits(next, channel);
}

} // namespace

// Cheapest tests first: while anything plays, one of the early ones fails. Flattened:
// the test takes its own copies of the unit functions it runs, so the calls from the
// sample path stay the only ones and are inlined there as before.
[[gnu::flatten]] bool DrumEngine::atRest() const
{
    if (reference || timedControl || !pending.empty() || !echoes.empty())
        return false;
    for (size_t c = 0; c < numChannels; ++c)
        if ((outputs[c] | previousOutputs[c]) != 0 || !channelAtRest(c))
            return false;
    Mixer smoothed = mix;
    smoothed.smooth();
    return smoothed.gainLeft == mix.gainLeft && smoothed.gainRight == mix.gainRight;
}

// Every unit of the channel gives 0 and no tick or control step changes it, but for the
// free-running phases of the tone and the distortion.
bool DrumEngine::channelAtRest(size_t c) const
{
    // Through the view: on the vector path the lanes hold the filter state, and the
    // channel's object has it only once lent.
    const NoiseChannel& noiseChannel = this->noiseChannel(static_cast<int32_t>(c));
    const ClickVoice& click = clicks[c];
    return click.atRest() && noiseRests(noiseChannel) && distortions[c].restsAtZero() && equalizerRests(equalizers[c]) &&
           noiseChannel.envelopeIdle() && tones[c].atRest() && keeps(click, &ClickVoice::stepB) &&
           keeps(click, &ClickVoice::stepC) && keeps(noiseChannel, &NoiseChannel::filterEnvelopeStep) &&
           keeps(noiseChannel, &NoiseChannel::rangeStep);
}

// A rest once found holds until something clears restKnown: the silent ticks advance
// only what atRest() does not read (phases, bend envelopes, noise lanes, counters).
bool DrumEngine::restHolds()
{
    if (reference || !pending.empty() || !echoes.empty())
        return false;
    if (!restKnown)
        restKnown = atRest();
    return restKnown;
}

int32_t DrumEngine::restTicks(int32_t requested)
{
    if (requested <= 0 || !restHolds())
        return 0;
    int64_t span = requested;
    for (size_t c = 0; c < numChannels && span > 0; ++c)
        span = tones[c].restSpan(stageCounters[c], span);
    const auto ticks = static_cast<int32_t>(span);
    if (ticks == 0)
        return 0;
    noise.advance(static_cast<uint64_t>(ticks));
    const bool independent = noiseIndependent && !timedControl;
    for (int32_t c = 0; c < numChannels; ++c) {
        const auto k = static_cast<size_t>(c);
        noiseSamples[k] = noise.sample(c, independent);
        tones[k].runAtRest(stageCounters[k], ticks);
        distortions[k].advanceAtRest(ticks);
    }
    const auto steps = static_cast<uint16_t>(ticks);
    smoothingCounter = static_cast<uint16_t>(smoothingCounter + steps);
    for (uint16_t& counter : stageCounters)
        counter = static_cast<uint16_t>(counter + steps);
    clock += ticks;
    due.clear();
    return ticks;
}

} // namespace zarvo
