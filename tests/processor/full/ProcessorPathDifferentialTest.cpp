// The processor on the fast path against the processor on the reference path: random
// kits and MIDI streams in random block sizes at random host rates, with edits, kit
// loads, trigger requests, auditions and long silences (where the fast engine rests),
// must give the same output bits on every bus and the same meters, block by block.

#include "PathComparison.h"
#include "RandomEngineInput.h"

#include "processor/ParamAccess.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using zarvo::test::Draw;
using zarvo::test::SeededDraw;

namespace {

struct FixedPlayHead : juce::AudioPlayHead {
    juce::Optional<double> bpm;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        return info;
    }
};

constexpr int maxBlock = 2048;

// One seed's run: the same calls go to both processors, in the same order.
class ProcessorPaths {
public:
    explicit ProcessorPaths(uint64_t seed) : draw(seed)
    {
        static constexpr std::array<int, 7> rates { 44100, 48000, 96000, 22050, 32000, 88200, 192000 };
        rate = draw.chance(70) ? draw.pick(rates) : draw.range(8000, 200000);
        allBuses = draw.chance(60);
        reference.useReferencePath(true);
        both([this](PluginProcessor& p) {
            p.setPlayHead(&playHead);
            if (allBuses)
                p.enableAllBuses();
            p.setRateAndBufferSizeDetails(rate, maxBlock);
            p.prepareToPlay(rate, maxBlock);
        });
        fastBuffer.setSize(fast.getTotalNumOutputChannels(), maxBlock);
        referenceBuffer.setSize(reference.getTotalNumOutputChannels(), maxBlock);
        quiet = draw.chance(60);
        played = { 0, 1, 2, 3, 4, 5 };
        if (quiet) // one or two channels: the fewer filters ring, the sooner all rests
            played = { draw.range(0, 2), draw.range(3, 5) };
        if (quiet && draw.chance(50))
            played.pop_back();
        loadKit();
        for (int c = 0; c < PluginProcessor::numChannels; ++c)
            if (draw.chance(40))
                changeSetting(c);
    }

    // Plays about `seconds` of host time; returns what differed first, or "".
    std::string play(double seconds)
    {
        for (int64_t done = 0; done < static_cast<int64_t>(seconds * rate);) {
            const int n = draw.chance(70) ? draw.pick(std::array { 1, 7, 64, 256, 441, 512, 1024, 2048 })
                                          : draw.range(1, maxBlock);
            const bool silent = done < silentUntil;
            if (!silent)
                edit(done);
            juce::MidiBuffer midi;
            if (!silent && draw.chance(40))
                addNotes(midi, n);
            std::string difference = processBoth(n, midi);
            if (!difference.empty())
                return "host sample " + std::to_string(done) + ": " + difference;
            done += n;
            sounded = sounded || fastBuffer.getMagnitude(0, n) > 0.0f;
            if (sounded && fast.getEngineHolder().getEngine().atRest())
                restsAfterSound += 1;
        }
        return {};
    }

    int restsAfterSound = 0; // blocks after which the fast engine rested, once it had sounded

private:
    void both(const std::function<void(PluginProcessor&)>& call)
    {
        call(fast);
        call(reference);
    }

    void setParam(int channel, int id, int value)
    {
        both([&](PluginProcessor& p) {
            if (auto* param = p.channelParam(channel, id))
                zarvo::host::setIntValue(param, value);
        });
    }

    void setGlobal(const char* id, int value)
    {
        both([&](PluginProcessor& p) { zarvo::host::setIntValue(p.getParameterTree().getParameter(id), value); });
    }

    void loadKit()
    {
        Kit kit;
        for (int c = 0; c < Kit::numChannels; ++c) {
            kit.channels[static_cast<size_t>(c)] = zarvo::test::randomChannel(draw, quiet || draw.chance(20));
            kit.velocityCurve[static_cast<size_t>(c)] = draw.range(0, 5);
        }
        kit.echoTempo = draw.range(0, 570);
        both([&](PluginProcessor& p) { p.applyKit(kit); });
    }

    void changeSetting(int c)
    {
        const auto kind = static_cast<ChannelSetting>(draw.range(0, numChannelSettings - 1));
        const int value = kind == ChannelSetting::midiNote && draw.chance(50) ? 36 + draw.range(0, 5)
                                                                             : draw.range(0, 16);
        both([&](PluginProcessor& p) { p.setChannelSetting(kind, c, value); });
    }

    // Between blocks, as the editor and the host change things while the kit plays.
    void edit(int64_t now)
    {
        const int c = draw.range(0, PluginProcessor::numChannels - 1);
        switch (draw.range(0, 19)) {
        case 0: {
            const int id = draw.range(0, zarvo::numParams - 1);
            setParam(c, id, zarvo::test::randomParamValue(draw, id, quiet && draw.chance(85)));
            break;
        }
        case 1: loadKit(); break;
        case 2: changeSetting(c); break;
        case 3: setGlobal("master_level", draw.range(0, 127)); break;
        case 4: setGlobal("noise_independent", draw.range(0, 1)); break;
        case 5: {
            static constexpr std::array<const char*, 3> echo { "echo_sync", "echo_tempo", "echo_division" };
            const char* id = draw.pick(echo);
            setGlobal(id, draw.range(0, 570));
            break;
        }
        case 6: setGlobal(draw.chance(50) ? "c1_mute" : "c3_solo", draw.range(0, 1)); break;
        case 7: {
            const int requests = draw.range(1, 3);
            const int target = draw.pick(played);
            both([&](PluginProcessor& p) {
                for (int i = 0; i < requests; ++i)
                    p.requestTrigger(target);
            });
            break;
        }
        case 8: // no tempo, a useless one, or one a song has
            playHead.bpm = draw.chance(10) ? juce::Optional<double> {} : draw.chance(10) ? -1.0 : draw.range(40, 300) + 0.5;
            break;
        case 9: {
            const zarvo::ChannelParams sound = zarvo::test::randomChannel(draw, true);
            both([&](PluginProcessor& p) {
                p.previewSound(sound, 0);
                p.freeRetiredPreviews();
            });
            break;
        }
        case 10: both([](PluginProcessor& p) { p.setMidiChannel(0); }); break;
        case 11: // long enough for short sounds to end to the last bit
            if (draw.chance(50))
                silentUntil = now + static_cast<int64_t>(rate * draw.range(15, 50) / 10);
            break;
        case 12:
            if (draw.chance(10)) // the host prepares again: new engines, same settings
                both([this](PluginProcessor& p) { p.prepareToPlay(rate, maxBlock); });
            break;
        default: break;
        }
    }

    // Note-ons anywhere in the block, some doubled at one offset, some for the same
    // channel at once, and messages the processor ignores.
    void addNotes(juce::MidiBuffer& midi, int n)
    {
        const int count = draw.range(1, 6);
        for (int i = 0; i < count; ++i) {
            const int offset = draw.chance(5) ? n + 10 : draw.range(0, n - 1);
            const int note = draw.chance(80) ? 36 + draw.pick(played) : draw.range(0, 127);
            const int channel = draw.chance(80) ? 1 : draw.range(1, 16);
            const auto velocity = static_cast<juce::uint8>(draw.range(0, 127));
            const int copies = draw.chance(30) ? 2 : 1;
            for (int k = 0; k < copies; ++k)
                midi.addEvent(juce::MidiMessage::noteOn(channel, note, velocity), offset);
            if (draw.chance(10))
                midi.addEvent(juce::MidiMessage::noteOff(channel, note), offset);
        }
    }

    std::string processBoth(int n, const juce::MidiBuffer& midi)
    {
        for (auto [p, buffer] : { std::pair { &fast, &fastBuffer }, std::pair { &reference, &referenceBuffer } }) {
            buffer->setSize(buffer->getNumChannels(), n, false, false, true);
            juce::MidiBuffer copy(midi);
            p->processBlock(*buffer, copy);
        }
        for (int ch = 0; ch < fastBuffer.getNumChannels(); ++ch)
            if (std::memcmp(fastBuffer.getReadPointer(ch), referenceBuffer.getReadPointer(ch),
                            static_cast<size_t>(n) * sizeof(float)) != 0)
                return "output channel " + std::to_string(ch) + " differs in a block of " + std::to_string(n);
        for (int c = 0; c < PluginProcessor::numChannels; ++c)
            if (fast.takeChannelPeak(c) != reference.takeChannelPeak(c) || fast.getHitCount(c) != reference.getHitCount(c))
                return "meter or hit count of channel " + std::to_string(c);
        if (fast.takeMasterPeak() != reference.takeMasterPeak() || fast.takeClip() != reference.takeClip())
            return "master meter or clip";
        return {};
    }

    SeededDraw draw;
    FixedPlayHead playHead;
    PluginProcessor fast;
    PluginProcessor reference;
    juce::AudioBuffer<float> fastBuffer, referenceBuffer;
    double rate = 48000.0;
    bool allBuses = false;
    bool quiet = false;        // kits that ring out, so the engine rests in silences
    std::vector<int> played;   // the channels notes and triggers are meant for
    int64_t silentUntil = 0; // host sample until which nothing happens
    bool sounded = false;
};

} // namespace

TEST(ProcessorPathDifferential, RandomMidiStreamsInRandomBlocksGiveTheSameBits)
{
    juce::ScopedJuceInitialiser_GUI juce;
    int restsAfterSound = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        ProcessorPaths paths(seed);
        const std::string difference = paths.play(5.0);
        ASSERT_EQ(difference, "") << "seed " << seed;
        restsAfterSound += paths.restsAfterSound;
    }
    // The streams must bring the engine to rest after it sounded, or the way into the
    // rest and out of it at the next note goes untested.
    EXPECT_GT(restsAfterSound, 20) << "the fast engine hardly rested";
}
