#pragma once

// Random engine inputs for comparing the engine's fast path with its reference path:
// kits, event streams and host settings drawn from a seed or from fuzz bytes. The
// differential test, the soak tool and the fuzz harness all draw through this one
// generator, so a seed or byte string that fails in one replays in the others.

#include "engine/ChannelParams.h"
#include "engine/EngineLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zarvo::test {

// The generator's source of decisions.
class Draw {
public:
    virtual ~Draw() = default;
    virtual uint32_t bits() = 0;
    // A value below `span` (at least 1).
    virtual uint32_t below(uint32_t span) { return bits() % span; }

    int32_t range(int32_t lo, int32_t hi); // lo..hi, both included
    bool chance(int32_t percent);
    template <class Container>
    auto pick(const Container& from)
    {
        return from[static_cast<size_t>(range(0, static_cast<int32_t>(from.size()) - 1))];
    }
};

// Decisions from a seed (splitmix64), the same on every platform and library.
class SeededDraw final : public Draw {
public:
    explicit SeededDraw(uint64_t seed) : state(seed) {}
    uint32_t bits() override;

private:
    uint64_t state;
};

// Decisions read from bytes, as few to a draw as its range needs; past their end every
// draw is 0, which ends the stream (so a fuzz input of n bytes makes a bounded input).
class ByteDraw final : public Draw {
public:
    explicit ByteDraw(std::span<const uint8_t> bytes) : bytes(bytes) {}
    uint32_t bits() override { return take(4); }
    uint32_t below(uint32_t span) override;
    bool exhausted() const { return position >= bytes.size(); }

private:
    uint32_t take(int count);

    std::span<const uint8_t> bytes;
    size_t position = 0;
};

// One thing done to an engine before a tick. Out-of-range values are kept as drawn: the
// engine's own clamping is part of what both paths must agree on.
struct EngineAction {
    enum class Kind : uint8_t {
        trigger,          // a = channel, b = velocity
        noteOn,           // a = note, b = velocity, c = MIDI channel
        param,            // a = channel, b = parameter id, c = value
        masterLevel,      // a = level
        mute,             // a = channel, b = on
        solo,             // a = channel, b = on
        output,           // a = channel, b = bus
        busEnabled,       // a = bus, b = on
        echoTempo,        // a = step
        echoDivision,     // a = division
        echoSync,         // a = on
        hostTempo,        // tempo, a = valid
        noiseIndependent, // a = on
        midiNote,         // a = channel, b = note
        velocityCurve,    // a = channel, b = curve
        chromatic,        // a = channel, b = on
        chromaticChannel, // a = channel, b = MIDI channel
        midiChannel,      // a = MIDI channel filter
        flushWaves,       // as a kit load ends
        switchPath,       // the fast engine only: a = 1 takes the reference path, 0 the fast one
        peek,             // compare what other threads may read of channel a (views, counters)
    };
    Kind kind = Kind::trigger;
    int32_t a = 0, b = 0, c = 0;
    double tempo = 0.0;
};

struct TimedAction {
    int64_t tick = 0; // done before this engine tick
    EngineAction action;
};

// How engine frames reach the host: the resampler's rate and width, and the blocks
// pulled from it with the outputs each block asks for.
struct HostBlock {
    int32_t frames = 0;
    uint32_t mask = 0; // resampled channels computed; the others give 0
};

struct EngineInput {
    std::vector<TimedAction> actions; // in tick order; ties in the order given
    int64_t ticks = 0;                // engine ticks the input covers at least
    int32_t hostRate = 48000;
    int32_t resampledChannels = numOutputs; // 14 as the full edition, 2 as the Single one
    std::vector<HostBlock> blocks;    // cover `ticks` at the host rate
    bool taps = false;                // tick() is asked for channel taps, as the processor does
    int32_t restLimit = 0;            // the most ticks asked of one restTicks call; 0 = up to the next action
};

// Bounds of one input; the defaults keep a seed at about a second of compute.
struct InputLimits {
    int64_t maxTicks = 6 * 38086; // about six seconds of sound
    int32_t maxBursts = 60;       // groups of events close together
};

// One channel's sound with every parameter anywhere in its range (edges and defaults
// favoured); with `ringsOutSoon` its envelopes and echoes end within a few seconds and
// its wave is one that rests, so an engine playing such sounds comes to rest.
ChannelParams randomChannel(Draw& draw, bool ringsOutSoon);

// A value for one parameter edit, anywhere in the range or, with `ringsOutSoon`, one
// that keeps the sound short where the parameter decides its length. Drawn values may
// lie a little outside the range now and then: setters must clamp them.
int32_t randomParamValue(Draw& draw, int32_t id, bool ringsOutSoon);

EngineInput randomEngineInput(Draw& draw, const InputLimits& limits = {});

// One line per action, for failure reports.
std::string describe(const EngineAction& action);

} // namespace zarvo::test
