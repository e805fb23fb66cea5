/*
 * Keeps a copy of each setting beside the engine that uses it, so that a new engine can take over
 * the same configuration. Setters store a value and then forward it; recreateEngine builds an
 * engine and has applyAll replay the stored values into it. Triggers, notes and ticks go straight
 * to the engine and are not recorded, so a rebuild does not carry over sounding hits. Nothing here
 * locks, so callers must keep a rebuild from overlapping with other calls.
 */
#include "processor/EngineHolder.h"

namespace zarvo {

namespace {
size_t at(int channel) { return static_cast<size_t>(channel); }
} // namespace

// The member initialisers have run by now, so the first engine already receives the stored
// defaults, such as notes 36 to 41.
EngineHolder::EngineHolder() { recreateEngine(); }

void EngineHolder::recreateEngine()
{
    // This assignment destroys the previous engine, so a reference obtained earlier from
    // getEngine() must not be used afterwards.
    engine = std::make_unique<DrumEngine>(false);
    // applyAll does not cover the path, so without this line a rebuilt engine would lose a choice
    // made through useReferencePath.
    engine->useReferencePath(referencePath);
    applyAll();
    // Runs after the replay so that it covers whatever waves the replayed parameters left pending.
    engine->flushPendingWaves();
}

void EngineHolder::useReferencePath(bool reference)
{
    referencePath = reference;
    engine->useReferencePath(reference);
}

void EngineHolder::applyAll()
{
    for (int c = 0; c < numChannels; ++c) {
        for (int id = 0; id < numParams; ++id)
            engine->setParam(c, id, params[at(c)][id]);
        engine->setMute(c, mute[at(c)]);
        engine->setSolo(c, solo[at(c)]);
        engine->setOutput(c, output[at(c)]);
        engine->setMidiNote(c, midiNote[at(c)]);
        engine->setVelocityCurve(c, velocityCurve[at(c)]);
        engine->setChromatic(c, chromatic[at(c)]);
        engine->setChromaticChannel(c, chromaticChannel[at(c)]);
    }
    // Buses count from 1. Entry 0 of the seven in busEnabled is neither sent here nor changed by
    // setBusEnabled.
    for (int bus = 1; bus <= 6; ++bus)
        engine->setBusEnabled(bus, busEnabled[at(bus)]);
    engine->setMasterLevel(masterLevel);
    engine->noiseIndependent = noiseIndependent;
    engine->echoSync = echoSync;
    engine->setEchoTempo(echoTempo);
    engine->setEchoDivision(echoDivision);
    engine->setHostTempo(hostTempo, hasHostTempo);
    engine->setMidiChannel(midiChannel);
}

void EngineHolder::setParam(int channel, int id, int value)
{
    // Both numbers index the stored arrays, so a bad one is dropped before the copy or the engine
    // is touched.
    if (!isValidChannel(channel) || !isValidParamId(id))
        return;
    params[at(channel)][id] = value;
    engine->setParam(channel, id, value);
}

// The field and the engine setter must belong together: storeAndForward writes the one and calls
// the other, and a wrong pair with the same value type would still compile.
void EngineHolder::setMute(int channel, bool on) { storeAndForward(channel, mute, on, &DrumEngine::setMute); }

void EngineHolder::setSolo(int channel, bool on) { storeAndForward(channel, solo, on, &DrumEngine::setSolo); }

void EngineHolder::setOutput(int channel, int bus) { storeAndForward(channel, output, bus, &DrumEngine::setOutput); }

void EngineHolder::setMidiNote(int channel, int note)
{
    storeAndForward(channel, midiNote, note, &DrumEngine::setMidiNote);
}

void EngineHolder::setVelocityCurve(int channel, int curve)
{
    storeAndForward(channel, velocityCurve, curve, &DrumEngine::setVelocityCurve);
}

void EngineHolder::setChromatic(int channel, bool on)
{
    storeAndForward(channel, chromatic, on, &DrumEngine::setChromatic);
}

void EngineHolder::setChromaticChannel(int channel, int midiChannelValue)
{
    storeAndForward(channel, chromaticChannel, midiChannelValue, &DrumEngine::setChromaticChannel);
}

void EngineHolder::setBusEnabled(int bus, bool on)
{
    if (bus < 1 || bus > 6)
        return;
    busEnabled[at(bus)] = on;
    engine->setBusEnabled(bus, on);
}

void EngineHolder::setMasterLevel(int level)
{
    masterLevel = level;
    engine->setMasterLevel(level);
}

void EngineHolder::setEchoTempo(int step)
{
    echoTempo = step;
    engine->setEchoTempo(step);
}

void EngineHolder::setEchoDivision(int division)
{
    echoDivision = division;
    engine->setEchoDivision(division);
}

void EngineHolder::setMidiChannel(int channel)
{
    midiChannel = channel;
    engine->setMidiChannel(channel);
}

void EngineHolder::setNoiseIndependent(bool on)
{
    noiseIndependent = on;
    engine->noiseIndependent = on;
}

void EngineHolder::setEchoSync(bool on)
{
    echoSync = on;
    engine->echoSync = on;
}

void EngineHolder::setHostTempo(double bpm, bool valid)
{
    // A change of either part is forwarded: going from 120.0 and false to 120.0 and true gets
    // through, while repeating the same pair stops here.
    if (bpm == hostTempo && valid == hasHostTempo)
        return;
    hostTempo = bpm;
    hasHostTempo = valid;
    engine->setHostTempo(bpm, valid);
}

void EngineHolder::trigger(int channel, int velocity)
{
    if (isValidChannel(channel) && velocity > 0)
        engine->trigger(channel, velocity);
}

void EngineHolder::noteOn(int note, int velocity, int midiChannelValue)
{
    // In MIDI a note-on with velocity 0 stands for a note-off, so it must not start a hit.
    if (velocity > 0)
        engine->noteOn(note, velocity, midiChannelValue);
}

void EngineHolder::tick(std::span<int32_t, numOutputs> out) { engine->tick(out); }

void EngineHolder::tick(std::span<int32_t, numOutputs> out, ChannelTaps& taps) { engine->tick(out, nullptr, &taps); }

void EngineHolder::flushPendingWaves() { engine->flushPendingWaves(); }

int EngineHolder::hitCount(int channel) const
{
    // The relaxed load reads the counter atomically but orders no other data, so the count must
    // not be taken as a sign that related engine state is visible.
    return isValidChannel(channel) ? engine->hitCounts[at(channel)].load(std::memory_order_relaxed) : 0;
}

bool EngineHolder::hasPendingEvents() const { return engine->echoesPending(); }

} // namespace zarvo
