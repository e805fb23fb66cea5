#pragma once

#include "engine/ChannelParams.h"
#include "engine/DrumEngine.h"
#include "engine/EnginePath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace zarvo {

// Owns one engine and remembers every value sent to it, so the engine can be thrown
// away and rebuilt in exactly the same configuration. The holder stores what it
// forwards unclamped; the engine clamps on every (re-)application.
class EngineHolder {
public:
    static constexpr int numChannels = 6;

    EngineHolder();
    EngineHolder(const EngineHolder&) = delete;
    EngineHolder& operator=(const EngineHolder&) = delete;

    void recreateEngine();
    void applyAll();
    // The engine's path (DrumEngine::useReferencePath), kept for the engines recreated
    // later; starts as referencePathForced(). For tests that compare the paths.
    void useReferencePath(bool reference);
    bool onReferencePath() const { return referencePath; }

    void setParam(int channel, int id, int value);
    void setMute(int channel, bool on);
    void setSolo(int channel, bool on);
    void setOutput(int channel, int bus);
    void setMidiNote(int channel, int note);
    void setVelocityCurve(int channel, int curve);
    void setChromatic(int channel, bool on);
    void setChromaticChannel(int channel, int midiChannel);
    void setBusEnabled(int bus, bool on);
    void setMasterLevel(int level);
    void setEchoTempo(int step);
    void setEchoDivision(int division);
    void setMidiChannel(int channel);
    void setNoiseIndependent(bool on);
    void setEchoSync(bool on);
    void setHostTempo(double bpm, bool valid); // forwards only a change

    void trigger(int channel, int velocity);
    void noteOn(int note, int velocity, int midiChannel);
    void tick(std::span<int32_t, numOutputs> out);
    void tick(std::span<int32_t, numOutputs> out, ChannelTaps& taps);
    void flushPendingWaves();
    int restTicks(int ticks) { return engine->restTicks(ticks); }

    int hitCount(int channel) const;
    bool hasPendingEvents() const;
    static bool isValidChannel(int channel) { return channel >= 0 && channel < numChannels; }

    DrumEngine& getEngine() { return *engine; }
    const DrumEngine& getEngine() const { return *engine; }
    const ChannelParams& channelParams(int channel) const { return params[static_cast<size_t>(channel)]; }
    int getMasterLevel() const { return masterLevel; }

private:
    // Stores a per-channel value and forwards it; a channel outside 0..5 is ignored.
    template <typename T, typename Value>
    void storeAndForward(int channel, std::array<T, numChannels>& field, Value value,
                         void (DrumEngine::*setter)(int32_t, Value))
    {
        if (!isValidChannel(channel))
            return;
        field[static_cast<size_t>(channel)] = value;
        (engine.get()->*setter)(channel, value);
    }

    bool referencePath = referencePathForced();
    std::unique_ptr<DrumEngine> engine;
    std::array<ChannelParams, numChannels> params {};
    int masterLevel = 127;
    bool noiseIndependent = false;
    bool echoSync = true;
    int echoTempo = 90;
    int echoDivision = 2;
    double hostTempo = 120.0;
    bool hasHostTempo = false;
    std::array<bool, numChannels> mute {};
    std::array<bool, numChannels> solo {};
    std::array<int, numChannels> output {};
    std::array<bool, 7> busEnabled { true, true, true, true, true, true, true };
    int midiChannel = 0;
    std::array<int, numChannels> midiNote { 36, 37, 38, 39, 40, 41 };
    std::array<int, numChannels> velocityCurve {};
    std::array<bool, numChannels> chromatic {};
    std::array<int, numChannels> chromaticChannel { 1, 2, 3, 4, 5, 6 };
};

} // namespace zarvo
