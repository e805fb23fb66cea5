#include "RandomEngineInput.h"

#include "engine/EchoTiming.h"
#include "engine/ParamInfo.h"
#include "engine/ToneVoice.h"
#include "engine/WaveCodes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace zarvo::test {

int32_t Draw::range(int32_t lo, int32_t hi)
{
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    const uint64_t offset = span > 0xFFFFFFFFu ? bits() : below(static_cast<uint32_t>(span));
    return static_cast<int32_t>(lo + static_cast<int64_t>(offset));
}

bool Draw::chance(int32_t percent) { return range(0, 99) < percent; }

uint32_t SeededDraw::bits()
{
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

uint32_t ByteDraw::take(int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++position)
        value = value << 8 | (position < bytes.size() ? bytes[position] : 0u);
    return value;
}

uint32_t ByteDraw::below(uint32_t span)
{
    const int count = span <= 0x100u ? 1 : span <= 0x10000u ? 2 : 4;
    return take(count) % span;
}

namespace {

using Kind = EngineAction::Kind;
constexpr int64_t oneSecond = 38086;

// Velocities around the values that change behaviour: the choke threshold (16/17),
// the ends of the range and the curves' table steps; now and then one the engine
// must refuse or clamp.
int32_t velocity(Draw& draw)
{
    static constexpr std::array<int32_t, 10> special{1, 4, 16, 17, 64, 123, 124, 127, 0, 300};
    if (draw.chance(25))
        return draw.pick(special);
    return draw.range(1, 127);
}

int32_t paramValue(Draw& draw, int32_t id)
{
    const int32_t maximum = paramInfo(id).maximum;
    const int32_t roll = draw.range(0, 99);
    if (roll < 10)
        return 0;
    if (roll < 20)
        return maximum;
    if (roll < 25)
        return paramInfo(id).defaultValue;
    if (roll < 27)
        return draw.chance(50) ? draw.range(-5, -1) : draw.range(maximum + 1, maximum + 20); // clamped
    return draw.range(0, maximum);
}

// The wave list indexes of every wave but the FM ones, which never rest.
std::vector<int32_t> restingWaves()
{
    std::vector<int32_t> waves;
    for (int32_t index = 0; index < numWaves; ++index) {
        const int32_t algorithm = algorithmForWave(waveCodeForIndex(index));
        if (algorithm != 8 && algorithm != 9)
            waves.push_back(index);
    }
    return waves;
}

// Short envelopes and few echoes, so the channel falls silent and the engine can rest.
void ringOutSoon(Draw& draw, ChannelParams& p)
{
    static const std::vector<int32_t> waves = restingWaves();
    p[param::tone_wave] = draw.pick(waves);
    for (const int32_t id : {param::tone_decay, param::tone_dec_lo, param::noise_decay, param::noise_dec_lo,
                             param::tone_timb_dec, param::noise_attack})
        p[id] = draw.range(0, 12);
    p[param::noise_atk_mode] = draw.chance(80) ? 0 : draw.range(4, 12); // clap tails end, LFO ones hardly
    p[param::noise_decay_type] = draw.range(0, 2);
    p[param::tone_decay_type] = draw.range(0, 1);
    p[param::echo_feedback] = draw.chance(70) ? 0 : draw.range(21, 23);
    // Resonant filters can ring on in a rounding cycle of a few steps forever, the
    // noise filter and the equalizer's band filter alike.
    p[param::noise_filter_res] = draw.range(0, 6);
    p[param::eq_gain] = 24;
    if (draw.chance(50))
        p[param::mix] = 40; // no noise at all
    // So can the click's recursive filters, at one step: N4, P1..P9 and C1..C9 have none.
    static constexpr std::array<int32_t, 19> unfiltered{3,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                                        27, 28, 29, 30, 31, 32, 33, 34, 35};
    p[param::click_type] = draw.pick(unfiltered);
}

// What the generator knows of the engine's settings, to aim events at channels and
// hits at the ticks of echo repeats.
struct Model {
    EchoClock clock;
    std::array<int32_t, numChannels> note{36, 37, 38, 39, 40, 41};
    std::array<bool, numChannels> chromatic{};
    std::array<int32_t, numChannels> chromaticChannel{1, 2, 3, 4, 5, 6};
    int32_t midiChannel = 0;
    struct Hit {
        int64_t tick;
        int32_t channel;
        uint64_t period;
    };
    std::vector<Hit> hits;
};

class Generator {
public:
    Generator(Draw& draw, const InputLimits& limits) : draw(draw), limits(limits) {}

    EngineInput run()
    {
        chooseHost();
        quiet = draw.chance(60);
        choosePlayedChannels();
        input.ticks = draw.range(static_cast<int32_t>(std::max<int64_t>(limits.maxTicks / 4, 1)),
                                 static_cast<int32_t>(std::max<int64_t>(limits.maxTicks, 1)));
        setUp();
        int64_t t = 0;
        for (int32_t burst = 0; burst < limits.maxBursts; ++burst) {
            t += gap();
            if (t >= input.ticks)
                break;
            playBurst(t);
        }
        std::stable_sort(input.actions.begin(), input.actions.end(),
                         [](const TimedAction& x, const TimedAction& y) { return x.tick < y.tick; });
        if (!input.actions.empty())
            input.ticks = std::max(input.ticks, input.actions.back().tick + 1);
        chooseBlocks();
        return std::move(input);
    }

private:
    void add(int64_t tick, Kind kind, int32_t a = 0, int32_t b = 0, int32_t c = 0, double tempo = 0.0)
    {
        input.actions.push_back({tick, {kind, a, b, c, tempo}});
    }

    void chooseHost()
    {
        static constexpr std::array<int32_t, 10> rates{44100, 48000, 88200, 96000, 192000,
                                                       22050, 32000, 38086, 8000,  11025};
        input.hostRate = draw.chance(70) ? draw.pick(rates) : draw.range(8000, 200000);
        input.resampledChannels = draw.chance(20) ? 2 : numOutputs;
        input.taps = draw.chance(50);
        input.restLimit = draw.chance(50) ? 0 : draw.range(1, 3000);
    }

    void chooseBlocks()
    {
        static constexpr std::array<int32_t, 12> sizes{1, 2, 3, 7, 32, 64, 128, 441, 480, 512, 1024, 4096};
        // The host frames that cover every tick, and the resampler's delay on top.
        const auto needed = static_cast<int64_t>(std::ceil(static_cast<double>(input.ticks) * input.hostRate /
                                                            (78000000.0 / 2048))) + 256;
        const bool pairOnly = input.resampledChannels == 2;
        uint32_t mask = 3;
        for (int64_t covered = 0; covered < needed;) {
            HostBlock block;
            block.frames = draw.chance(75) ? draw.pick(sizes) : draw.range(1, 4096);
            if (!pairOnly && draw.chance(15)) // a bus switched on or off between blocks
                mask = draw.chance(50) ? 3u : 3u | (draw.bits() & 0x3FFCu);
            block.mask = mask;
            input.blocks.push_back(block);
            covered += block.frames;
        }
    }

    void setUp()
    {
        for (int32_t c = 0; c < numChannels; ++c)
            loadChannel(0, c, randomChannel(draw, quiet || draw.chance(20)));
        for (int32_t c = 0; c < numChannels; ++c) {
            if (draw.chance(30))
                add(0, Kind::output, c, draw.range(0, 6));
            if (draw.chance(30))
                midiSetting(0, c);
        }
        for (int32_t bus = 1; bus < numBuses; ++bus)
            if (draw.chance(20))
                add(0, Kind::busEnabled, bus, 0);
        if (draw.chance(30))
            add(0, Kind::noiseIndependent, 1);
        if (draw.chance(40))
            echoSetting(0);
        if (draw.chance(30))
            add(0, Kind::masterLevel, draw.range(0, 127));
        add(0, Kind::flushWaves);
    }

    void loadChannel(int64_t t, int32_t c, const ChannelParams& p)
    {
        for (int32_t id = 0; id < numParams; ++id)
            add(t, Kind::param, c, id, p[id]);
    }

    // Mostly short gaps; now and then a long silence that lets everything ring out.
    int64_t gap()
    {
        const int32_t roll = draw.range(0, 99);
        if (roll < 45)
            return draw.range(0, 1500);
        if (roll < (quiet ? 70 : 85))
            return draw.range(1500, 20000);
        return draw.range(40000, 6 * static_cast<int32_t>(oneSecond));
    }

    void playBurst(int64_t t)
    {
        const int32_t roll = draw.range(0, 99);
        if (roll < 30)
            hits(t);
        else if (roll < 42)
            sameTick(t);
        else if (roll < 52)
            onEcho(t);
        else if (roll < 64)
            paramEdits(t);
        else if (roll < 68)
            kitChange(t);
        else if (roll < 76)
            mixerEdit(t);
        else if (roll < 80)
            echoSetting(t);
        else if (roll < 85)
            midiSetting(t, draw.range(0, numChannels - 1));
        else if (roll < 88)
            add(t, Kind::noiseIndependent, draw.range(0, 1));
        else if (roll < 92)
            pathSwitch(t);
        else if (roll < 98)
            add(t, Kind::peek, draw.range(0, numChannels - 1));
        else
            flood(t);
    }

    // A quiet input hits one or two channels only: a resonant filter can ring on in a
    // rounding cycle after its sound, so the more channels sound, the rarer the whole
    // engine comes to rest.
    void choosePlayedChannels()
    {
        played = {0, 1, 2, 3, 4, 5};
        if (!quiet)
            return;
        for (size_t i = 0; i + 1 < played.size(); ++i) // a shuffle
            std::swap(played[i], played[static_cast<size_t>(draw.range(static_cast<int32_t>(i), numChannels - 1))]);
        played.resize(static_cast<size_t>(draw.range(1, 2)));
    }

    int32_t playedChannel() { return draw.pick(played); }

    // A hit of channel c at tick t, as a trigger or as a note-on the channel maps.
    void hit(int64_t t, int32_t c)
    {
        const int32_t v = velocity(draw);
        if (draw.chance(50)) {
            add(t, Kind::trigger, draw.chance(2) ? 6 : c, v);
        } else if (model.chromatic[static_cast<size_t>(c)]) {
            add(t, Kind::noteOn, draw.range(0, 127), v, model.chromaticChannel[static_cast<size_t>(c)]);
        } else {
            const int32_t midi = model.midiChannel != 0 && draw.chance(80) ? model.midiChannel : draw.range(1, 16);
            add(t, Kind::noteOn, draw.chance(90) ? model.note[static_cast<size_t>(c)] : draw.range(-2, 129), v, midi);
        }
        model.hits.push_back({t, c, echoPeriod(model.clock)});
    }

    void hits(int64_t t)
    {
        const int32_t count = draw.range(1, 8);
        for (int32_t i = 0; i < count; ++i) {
            const int64_t at = t + (draw.chance(40) ? 0 : draw.range(0, 64));
            hit(at, playedChannel());
        }
    }

    // Several starts of one channel in one tick: repeated triggers, doubled note-ons,
    // a choke from another channel between them.
    void sameTick(int64_t t)
    {
        const int32_t c = playedChannel();
        const int32_t count = draw.range(2, 4);
        for (int32_t i = 0; i < count; ++i) {
            hit(t, c);
            if (draw.chance(20))
                hit(t, playedChannel());
        }
    }

    // A hit at the tick where an earlier hit's k-th echo repeat falls due (while the
    // echo settings hold, the repeats come a whole period apart).
    void onEcho(int64_t t)
    {
        if (model.hits.empty()) {
            hits(t);
            return;
        }
        const Model::Hit from = model.hits[static_cast<size_t>(
            draw.range(std::max(0, static_cast<int32_t>(model.hits.size()) - 8), static_cast<int32_t>(model.hits.size()) - 1))];
        const auto k = static_cast<uint64_t>(draw.range(1, 5));
        const uint64_t due = (static_cast<uint64_t>(from.tick) << 32) + k * from.period;
        const auto tick = static_cast<int64_t>((due >> 32) + ((due & 0xFFFFFFFFu) != 0 ? 1 : 0));
        if (tick >= input.ticks + oneSecond)
            return;
        hit(tick, draw.chance(70) ? from.channel : playedChannel());
    }

    void paramEdits(int64_t t)
    {
        const int32_t count = draw.range(1, 6);
        for (int32_t i = 0; i < count; ++i) {
            const int64_t at = t + draw.range(0, 40);
            const int32_t c = draw.range(0, numChannels - 1);
            const int32_t id = draw.range(0, numParams - 1);
            add(at, Kind::param, c, id, randomParamValue(draw, id, quiet && draw.chance(85)));
        }
        if (draw.chance(30))
            hits(t + draw.range(0, 200));
    }

    // Another kit while the last one sounds, loaded as the processor loads one.
    void kitChange(int64_t t)
    {
        for (int32_t c = 0; c < numChannels; ++c)
            loadChannel(t, c, randomChannel(draw, quiet || draw.chance(20)));
        if (draw.chance(80))
            add(t, Kind::flushWaves);
        if (draw.chance(50))
            echoSetting(t);
    }

    void mixerEdit(int64_t t)
    {
        const int32_t c = draw.range(0, numChannels - 1);
        switch (draw.range(0, 5)) {
        case 0: add(t, Kind::masterLevel, draw.chance(10) ? draw.range(-3, 140) : draw.range(0, 127)); break;
        case 1: add(t, Kind::param, c, param::pan, paramValue(draw, param::pan)); break;
        case 2: add(t, Kind::mute, c, draw.range(0, 1)); break;
        case 3: add(t, Kind::solo, c, draw.range(0, 1)); break;
        case 4: add(t, Kind::output, c, draw.range(-1, 7)); break;
        default: {
            const int32_t bus = draw.range(0, 7);
            add(t, Kind::busEnabled, bus, draw.range(0, 1));
            break;
        }
        }
    }

    void echoSetting(int64_t t)
    {
        switch (draw.range(0, 3)) {
        case 0:
        {
            const int32_t step = draw.chance(10) ? draw.range(-5, 600) : draw.range(0, 570);
            model.clock.tempoStep = std::clamp(step, 0, 570);
            add(t, Kind::echoTempo, step);
        }
            break;
        case 1:
            model.clock.division = draw.range(0, 10);
            add(t, Kind::echoDivision, model.clock.division);
            break;
        case 2:
            model.clock.sync = draw.chance(50);
            add(t, Kind::echoSync, model.clock.sync ? 1 : 0);
            break;
        default: {
            const bool valid = draw.chance(80);
            const double bpm = draw.chance(10) ? 0.0 : draw.range(2000, 30000) / 100.0;
            if (valid && bpm > 0.0)
                model.clock.hostTempo = bpm;
            model.clock.hostTempoValid = valid && bpm > 0.0;
            add(t, Kind::hostTempo, valid ? 1 : 0, 0, 0, bpm);
            break;
        }
        }
    }

    void midiSetting(int64_t t, int32_t c)
    {
        const auto at = static_cast<size_t>(c);
        switch (draw.range(0, 4)) {
        case 0:
            // Often a note another channel has, so one note-on starts two channels.
            model.note[at] = draw.chance(40) ? model.note[static_cast<size_t>(draw.range(0, numChannels - 1))]
                                             : draw.range(0, 127);
            add(t, Kind::midiNote, c, model.note[at]);
            break;
        case 1: add(t, Kind::velocityCurve, c, draw.range(-1, 6)); break;
        case 2:
            model.chromatic[at] = draw.chance(50);
            add(t, Kind::chromatic, c, model.chromatic[at] ? 1 : 0);
            break;
        case 3:
        {
            const int32_t midi = draw.range(0, 17);
            model.chromaticChannel[at] = std::clamp(midi, 1, 16);
            add(t, Kind::chromaticChannel, c, midi);
            break;
        }
        default:
            model.midiChannel = draw.range(0, 16);
            add(t, Kind::midiChannel, model.midiChannel);
            break;
        }
    }

    // The fast engine on the reference path for a while, and back.
    void pathSwitch(int64_t t)
    {
        add(t, Kind::switchPath, 1);
        add(t + draw.range(0, 3000), Kind::switchPath, 0);
        if (draw.chance(50))
            hits(t + draw.range(0, 3000));
    }

    // More triggers in one tick than the engine queues.
    void flood(int64_t t)
    {
        const int32_t count = draw.range(200, 300);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t c = playedChannel();
            add(t, Kind::trigger, c, draw.range(1, 127));
        }
    }

    Draw& draw;
    const InputLimits& limits;
    bool quiet = false; // kits that ring out, so the engine rests between bursts
    std::vector<int32_t> played; // the channels bursts hit
    Model model;
    EngineInput input;
};

} // namespace

ChannelParams randomChannel(Draw& draw, bool ringsOutSoon)
{
    ChannelParams p;
    for (int32_t id = 0; id < numParams; ++id)
        p[id] = std::clamp(paramValue(draw, id), 0, paramInfo(id).maximum);
    if (ringsOutSoon)
        ringOutSoon(draw, p);
    return p;
}

int32_t randomParamValue(Draw& draw, int32_t id, bool ringsOutSoon)
{
    static constexpr std::array<int32_t, 15> lengths{
        param::tone_wave,        param::tone_decay,      param::tone_dec_lo,   param::noise_decay,
        param::noise_dec_lo,     param::tone_timb_dec,   param::noise_attack,  param::noise_atk_mode,
        param::noise_decay_type, param::tone_decay_type, param::echo_feedback, param::noise_filter_res,
        param::click_type,       param::eq_gain,         param::mix};
    if (!ringsOutSoon || std::find(lengths.begin(), lengths.end(), id) == lengths.end())
        return paramValue(draw, id);
    ChannelParams p;
    ringOutSoon(draw, p);
    return p[id];
}

EngineInput randomEngineInput(Draw& draw, const InputLimits& limits) { return Generator(draw, limits).run(); }

std::string describe(const EngineAction& action)
{
    static constexpr std::array<const char*, 21> names{
        "trigger",   "noteOn",        "param",     "masterLevel", "mute",          "solo",     "output",
        "busEnabled", "echoTempo",    "echoDivision", "echoSync", "hostTempo",     "noiseIndependent",
        "midiNote",  "velocityCurve", "chromatic", "chromaticChannel", "midiChannel", "flushWaves",
        "switchPath", "peek"};
    std::ostringstream text;
    text << names[static_cast<size_t>(action.kind)] << '(' << action.a << ", " << action.b << ", " << action.c;
    if (action.kind == Kind::hostTempo)
        text << ", " << action.tempo;
    text << ')';
    if (action.kind == Kind::param && isValidParamId(action.b))
        text << ' ' << paramInfo(action.b).key;
    return text.str();
}

} // namespace zarvo::test
