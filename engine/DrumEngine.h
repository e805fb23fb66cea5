#pragma once

#include "engine/ChannelParams.h"
#include "engine/ChannelSetup.h"
#include "engine/ChannelTaps.h"
#include "engine/ClickVoice.h"
#include "engine/Distortion.h"
#include "engine/EchoQueue.h"
#include "engine/EngineLayout.h"
#include "engine/EnginePath.h"
#include "engine/Equalizer.h"
#include "engine/Mixer.h"
#include "engine/NoiseChannel.h"
#include "engine/NoiseLanes.h"
#include "engine/NoiseSource.h"
#include "engine/OutputLanes.h"
#include "engine/TimedControl.h"
#include "engine/ToneRandom.h"
#include "engine/ToneSetup.h"
#include "engine/ToneVoice.h"
#include "engine/TriggerEvent.h"
#include "engine/UnitOverride.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zarvo {

// The six-channel drum synthesizer, advanced one engine sample at a time by tick().
// Not thread-safe: everything but hitCounts belongs to the thread that ticks it.
// Nothing called from tick() allocates or locks; queues are reserved up front.
class DrumEngine {
public:
    static constexpr size_t triggerCapacity = 256;

    // timedControl selects the timed control mode; every engine of the system uses false.
    explicit DrumEngine(bool timedControl = false);
    DrumEngine(const DrumEngine&) = delete;
    DrumEngine& operator=(const DrumEngine&) = delete;

    // Renders one engine sample into main L/R, then aux 1..6 L/R. `overrides` replaces
    // the tone, noise, noise-shift and click outputs each channel path reads.
    void tick(std::span<int32_t, numOutputs> out, const UnitOverrides* overrides = nullptr,
              ChannelTaps* taps = nullptr);

    // Advances up to `requested` engine samples at once while the whole engine rests, on
    // the fast path: nothing sounds, no hit or echo is pending and every unit is at rest.
    // The outputs and channel taps of those samples are all 0, and every free-running
    // state (noise source, tone and distortion phases, bend envelopes, counters) moves
    // exactly as that many tick() calls move it. Returns the samples advanced, fewer when
    // a bend step would retune a tone on the way, 0 when the engine is not at rest.
    int32_t restTicks(int32_t requested);
    // Whether the whole engine is at rest as restTicks needs it (never on the reference path).
    bool atRest() const;

    // Queue a hit for the next tick. Out-of-range channels and velocities <= 0 are ignored.
    void trigger(int32_t channel, int32_t velocity);
    void noteOn(int32_t note, int32_t velocity, int32_t midiChannel);

    // Stores a sound parameter (clamped to its range) and applies it.
    void setParam(int32_t channel, int32_t id, int32_t value);
    void flushPendingWaves();

    void setMasterLevel(int32_t level);
    void setEchoTempo(int32_t step);
    void setEchoDivision(int32_t division);
    void setMidiChannel(int32_t channel);
    void setHostTempo(double bpm, bool valid);
    void setBusEnabled(int32_t bus, bool enabled);
    void setMute(int32_t channel, bool mute);
    void setSolo(int32_t channel, bool solo);
    void setOutput(int32_t channel, int32_t bus);
    void setMidiNote(int32_t channel, int32_t note);
    void setVelocityCurve(int32_t channel, int32_t curve);
    void setChromatic(int32_t channel, bool chromatic);
    void setChromaticChannel(int32_t channel, int32_t midiChannel);

    // Whether echo repeats are still to come.
    bool echoesPending() const;

    // Selects the plain scalar code (true) or the fast path (false) for the ticks that
    // follow; both give the same output bits. Engines start on the fast path unless
    // referencePathForced(). The fast path takes its kernels from instructionSet() here.
    void useReferencePath(bool reference);
    bool onReferencePath() const { return reference; }
    // Whether this engine's fast path uses vector kernels (AVX2 in instructionSet(), not
    // the reference path), and which.
    bool vectorLanes() const { return lanes; }
    LaneSet laneSet() const { return lanesIn; }

    bool noiseIndependent = false;
    bool echoSync = true;
    std::array<std::atomic<int32_t>, numChannels> hitCounts{};

    // Read-only views. A channel outside 0..5 reads as defaults; the unit views then
    // show channel 0.
    bool isTimedControl() const { return timedControl; }
    int32_t masterLevel() const { return master; }
    int32_t echoTempo() const { return echoTempoStep; }
    int32_t echoDivision() const { return division; }
    int32_t midiChannel() const { return globalMidiChannel; }
    double hostTempo() const { return tempo; }
    bool hostTempoValid() const { return tempoValid; }
    bool busEnabled(int32_t bus) const;
    int32_t paramValue(int32_t channel, int32_t id) const;
    ChannelRouting routing(int32_t channel) const;
    MidiSetup midiSetup(int32_t channel) const;
    int32_t pitchOffset(int32_t channel) const;
    uint16_t stageCounter(int32_t channel) const;
    int64_t sampleClock() const { return clock; }
    const Mixer& mixer() const { return mix; }
    const ToneVoice& toneVoice(int32_t channel) const;
    const NoiseChannel& noiseChannel(int32_t channel) const;
    const std::vector<TriggerEvent>& pendingTriggers() const { return pending; }
    const EchoQueue& echoQueue() const { return echoes; }
    const std::vector<EchoRepeat>& dueEchoes() const { return due; } // emitted in the last tick
    const TimedControl& timedState() const { return timed; }

private:
    // Channel path and tick
    void runChannelPaths(const UnitOverrides* overrides, ChannelTaps* taps);
    void runChannelPathLanes(const std::array<int64_t, numChannels>& tone, ChannelTaps* taps);
    void dispatchStages(int32_t c);
    NoiseChannel& noiseWithState(int32_t c);
    uint64_t now() const { return static_cast<uint64_t>(clock) << 32; }
    EchoClock echoClock() const;
    EchoChannelSettings echoSettings() const;

    // Rest
    bool channelAtRest(size_t c) const;
    bool restHolds();

    // Hits
    void queueTrigger(int32_t c, int32_t velocity, int32_t pitchOffset);
    void controlStep();
    void startHit(int32_t c, int32_t velocity);
    void startEchoHit(const EchoRepeat& repeat);
    void triggerUnits(int32_t c, int32_t level, bool echo);
    void setupChannel(int32_t c);
    void chokeMuteGroup(int32_t c);
    void removeEchoes(int32_t c);

    // Parameter application
    void applyParam(int32_t c, int32_t id, int32_t previous);
    void applyToneParam(int32_t c, int32_t id);
    void applyMixGains(int32_t c);
    void applyEffectiveMutes();

    // Timed control mode
    void queueTimedTrigger(const TriggerEvent& event);
    void timedControlStep();
    void startTimedHit(int32_t c, int32_t velocity);
    void openTimedEcho(int32_t c, int32_t level);
    void runEventClock();
    void runControlClock();
    void runEchoClock();
    void removeTimedEchoes(int32_t c);
    uint16_t timedEchoSteps() const;

    const bool timedControl;
    bool reference = referencePathForced();
    // atRest() held and nothing that can end a rest happened since: tick() and the edits
    // of sound parameters, waves, mixer gains and the path clear it. Hits and echoes are
    // checked every time.
    bool restKnown = false;
    int32_t master = 127;
    int32_t echoTempoStep = 90;
    int32_t division = 2;
    int32_t globalMidiChannel = 0;
    double tempo = 120.0;
    bool tempoValid = false;
    std::array<ChannelParams, numChannels> params{};
    std::array<ChannelRouting, numChannels> routes{};
    std::array<MidiSetup, numChannels> midi{};
    std::array<bool, numBuses> buses{};
    std::array<Distortion, numChannels> distortions{};
    std::array<Equalizer, numChannels> equalizers{};
    std::array<int64_t, numChannels> previousOutputs{};
    std::array<int64_t, numChannels> outputs{};
    Mixer mix;
    NoiseSource noise;
    // On the vector path the filter stages' state lives in noiseLanes; code that reads or
    // changes it in a channel's object goes through noiseWithState() (views sync it too).
    mutable std::array<NoiseChannel, numChannels> noiseChannels{};
    mutable NoiseLanes noiseLanes;
    bool lanes = false; // not on the reference path and AVX2 in use; noiseLanes then holds the filter state
    LaneSet lanesIn = LaneSet::avx2;
    std::array<ClickVoice, numChannels> clicks{};
    std::array<int32_t, numChannels> noiseSamples{};
    std::array<ToneVoice, numChannels> tones{};
    XorShiftRandom randomSource;
    ToneRandom* random = &randomSource;
    std::array<int32_t, numChannels> pitchOffsets{};
    uint16_t smoothingCounter = 0;
    int64_t clock = 0;
    std::array<uint16_t, numChannels> stageCounters{};
    std::vector<TriggerEvent> pending;
    std::vector<TriggerEvent> taken;
    std::vector<EchoRepeat> due;
    EchoQueue echoes;
    TimedControl timed;
};

} // namespace zarvo
