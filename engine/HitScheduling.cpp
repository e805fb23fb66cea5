// DrumEngine: queueing hits, MIDI note mapping, the control step that starts hits and
// echo repeats, and the mute-group choke.

#include "engine/ChannelToneSetup.h"
#include "engine/DrumEngine.h"
#include "engine/VelocityCurve.h"

#include <algorithm>

namespace zarvo {

namespace {
size_t at(int32_t channel) { return static_cast<size_t>(channel); }
} // namespace

void DrumEngine::trigger(int32_t channel, int32_t velocity)
{
    if (!isValidChannel(channel) || velocity <= 0)
        return;
    queueTrigger(channel, std::min(velocity, 127), 0);
}

void DrumEngine::noteOn(int32_t note, int32_t velocity, int32_t midiChannel)
{
    if (velocity <= 0 || note < 0 || note > 127)
        return;
    velocity = std::min(velocity, 127);

    // Chromatic play takes the note away from every note-mapped channel.
    bool playedChromatically = false;
    for (int32_t c = 0; c < numChannels; ++c) {
        const MidiSetup& setup = midi[at(c)];
        if (setup.chromatic && setup.chromaticChannel == midiChannel) {
            queueTrigger(c, velocity, note * 2 - 120);
            playedChromatically = true;
        }
    }
    if (playedChromatically)
        return;
    if (globalMidiChannel != 0 && globalMidiChannel != midiChannel)
        return;

    for (int32_t c = 0; c < numChannels; ++c) {
        MidiSetup& setup = midi[at(c)];
        if (setup.learn) {
            setup.note = note;
            setup.learn = false;
        }
        if (note == setup.note && !setup.chromatic)
            queueTrigger(c, velocity, 0);
    }
}

void DrumEngine::queueTrigger(int32_t c, int32_t velocity, int32_t pitchOffset)
{
    const TriggerEvent event{c, velocity, pitchOffset};
    if (timedControl) {
        queueTimedTrigger(event);
        return;
    }
    if (pending.size() >= triggerCapacity)
        return;
    hitCounts[at(c)].fetch_add(1);
    pending.push_back(event);
}

void DrumEngine::controlStep()
{
    const uint64_t time = now();
    std::array<bool, numChannels> restart{};
    for (const TriggerEvent& event : pending)
        restart[at(event.channel)] = true;
    if (!echoes.empty())
        for (int32_t c = 0; c < numChannels; ++c)
            restart[at(c)] = restart[at(c)] || echoes.isDue(time, c);

    for (int32_t c = 0; c < numChannels; ++c) {
        tones[at(c)].countDownWave();
        // Restart the slow-update schedule at the hit: the stepSlow group runs now,
        // before the hit starts. An OR, so nothing carries into bit 4.
        if (restart[at(c)])
            stageCounters[at(c)] = static_cast<uint16_t>((stageCounters[at(c)] & 0xFFF8) | 8);
        dispatchStages(c);
    }

    std::swap(pending, taken);
    pending.clear();
    for (const TriggerEvent& event : taken) {
        pitchOffsets[at(event.channel)] = event.pitchOffset;
        startHit(event.channel, event.velocity);
    }

    due.clear();
    if (echoes.anyDue(time)) // the settings are gathered only when a repeat falls due
        echoes.advance(time, echoSettings(), echoClock(), due);
    for (const EchoRepeat& repeat : due)
        startEchoHit(repeat);
}

void DrumEngine::startHit(int32_t c, int32_t velocity)
{
    const int32_t level = velocityLevel(midi[at(c)].velocityCurve, velocity);
    if (velocity > 16)
        chokeMuteGroup(c);
    const EchoStart start = echoStart(level, params[at(c)][param::echo_feedback]);
    echoes.push({c, start.level, start.repeats, pitchOffsets[at(c)], now() + echoPeriod(echoClock())});
    setupChannel(c);
    triggerUnits(c, level, false);
}

void DrumEngine::startEchoHit(const EchoRepeat& repeat)
{
    pitchOffsets[at(repeat.channel)] = repeat.pitchOffset;
    setupChannel(repeat.channel);
    triggerUnits(repeat.channel, repeat.level, true);
}

void DrumEngine::triggerUnits(int32_t c, int32_t level, bool echo)
{
    ToneVoice& tone = tones[at(c)];
    tone.pitchOffset = pitchOffsets[at(c)];
    tone.trigger(level, *random, c);
    noiseWithState(c).trigger(level, echo);
    clicks[at(c)].trigger(level);
}

// Edits of the envelope, tone and click parameters are heard from the next hit on.
void DrumEngine::setupChannel(int32_t c)
{
    const ChannelParams& p = params[at(c)];
    ToneVoice& tone = tones[at(c)];
    tone.commitPendingWave();
    tone.setSetup(toneSetupFor(p), 0);

    NoiseEnvelopeSetup envelope;
    envelope.atkMode = p[param::noise_atk_mode];
    envelope.attack = p[param::noise_attack];
    envelope.decay = p[param::noise_decay];
    envelope.decayType = p[param::noise_decay_type];
    envelope.decLo = p[param::noise_dec_lo];
    noiseChannels[at(c)].setEnvelope(envelope, false);
    noiseChannels[at(c)].setFilterEnvAmount(p[param::noise_filter_env]);

    clicks[at(c)].setup(p[param::click_type], p[param::click_level]);
}

// A lone member of the mute group chokes nothing but still clears the other channels'
// echoes; the sounds ring on. Kept as it is: kits are voiced around it.
void DrumEngine::chokeMuteGroup(int32_t c)
{
    if (params[at(c)][param::mute_group] != 1)
        return;
    const auto members = std::count_if(params.begin(), params.end(),
                                       [](const ChannelParams& p) { return p[param::mute_group] == 1; });
    for (int32_t j = 0; j < numChannels; ++j) {
        if (j == c)
            continue;
        if (members == 1) {
            removeEchoes(j);
        } else if (params[at(j)][param::mute_group] == 1) {
            noiseWithState(j).choke();
            tones[at(j)].choke();
            removeEchoes(j);
        }
    }
}

void DrumEngine::removeEchoes(int32_t c)
{
    if (timedControl)
        removeTimedEchoes(c);
    else
        echoes.removeChannel(c);
}

} // namespace zarvo
