/*
 * Runs the processor's audio callback with chosen block sizes and MIDI, and checks when hits
 * occur, which output they reach and how parameters and host tempo get to the engine. Hits are
 * read from hitCounters and sound from the peaks of the rendered buffer. Since a hit may fall due
 * after the block that carried its note, the tests process further blocks before they look. Tests
 * that enable the aux buses prepare the processor again before they render. The last test compares
 * two renders bit by bit on processors of its own.
 */
#include "ProcessorFixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

using AudioCallback = ProcessorFixture;

namespace {

// Engine frame at which the first hit of `channel` was queued, found by processing
// one-sample blocks: each block renders at most one more engine frame.
int64_t frameOfFirstHit(PluginProcessor& processor, juce::AudioBuffer<float>& buffer, int channel, int maxBlocks)
{
    juce::MidiBuffer none;
    for (int i = 0; i < maxBlocks; ++i) {
        // One-sample blocks give the finest resolution. The final argument lets the buffer shrink
        // without allocating again.
        buffer.setSize(buffer.getNumChannels(), 1, false, false, true);
        processor.processBlock(buffer, none);
        // By the time the counter is seen, the engine position has already moved past the frame of
        // the hit, hence the minus one.
        if (processor.hitCounters[static_cast<size_t>(channel)].load() > 0)
            return processor.enginePosition() - 1;
    }
    // No hit within the limit: -1 is no valid frame, so the caller's comparison fails.
    return -1;
}

} // namespace

TEST_F(AudioCallback, NoteOnIsDueAtItsEngineFrame)
{
    // Brings the host to sample 44100, exactly one second, so the note below falls on a known
    // time.
    for (int i = 0; i < 44100; ++i)
        process(1);
    ASSERT_EQ(processor->hostPosition(), 44100);
    // The hit may already be counted in the block that carries the note; only if it is not does
    // the search go on. The engine time of 38085.9375 frames is rounded up, so the hit is never
    // early.
    process(1, noteOn(36, 100));
    // ceil(44100 x 38085.9375 / 44100) = 38086
    const int64_t frame = processor->hitCounters[0].load() > 0 ? processor->enginePosition() - 1
                                                                : frameOfFirstHit(*processor, buffer, 0, 4000);
    EXPECT_EQ(frame, 38086);
}

TEST_F(AudioCallback, NoteOffsetsAreClampedIntoTheBlock)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 37, static_cast<juce::uint8>(100)), 5000); // beyond the block
    process(64, midi);
    // Gives the engine time to reach the hit. A count of exactly one shows that the late note was
    // neither dropped nor played twice.
    process(4096);
    EXPECT_EQ(processor->hitCounters[1].load(), 1);
}

TEST_F(AudioCallback, OnlyNoteOnsWithVelocityPlay)
{
    juce::MidiBuffer midi;
    // In MIDI a note-on with velocity 0 means note-off, so it must not trigger.
    midi.addEvent(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(0)), 0);
    midi.addEvent(juce::MidiMessage::noteOff(1, 36), 1);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 100), 2);
    process(512, midi);
    process(4096);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(processor->hitCounters[static_cast<size_t>(c)].load(), 0);
}

TEST_F(AudioCallback, TenTriggerRequestsGiveOneHit)
{
    // The requests all arrive before a block is processed, so they merge into one pending hit
    // instead of queueing up.
    for (int i = 0; i < 10; ++i)
        processor->requestTrigger(3);
    processor->requestTrigger(6); // ignored
    process(512);
    process(4096);
    EXPECT_EQ(processor->hitCounters[3].load(), 1);
}

TEST_F(AudioCallback, MidiLearnSetsTheNoteAndPlaysIt)
{
    // Arms learning for channel 2. The next note-on supplies the note, sets learnChannel back to
    // -1 and already plays the channel it was learned for.
    processor->learnChannel = 2;
    process(512, noteOn(50, 100));
    process(4096);
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::midiNote, 2), 50);
    EXPECT_EQ(processor->learnChannel.load(), -1);
    EXPECT_EQ(processor->hitCounters[2].load(), 1);
    EXPECT_EQ(processor->hitCounters[0].load(), 0);
}

TEST_F(AudioCallback, OddEditSequenceHoldsParameterSync)
{
    auto* mute = processor->getParameterTree().getParameter("c1_mute");
    // An odd number marks an edit in progress. While it lasts the callback leaves the engine's
    // parameters alone, so the engine still holds 120 although the parameter is 60; the first
    // block after the number turns even brings the new value over.
    processor->editSequence = 1;
    zarvo::host::setIntValue(processor->channelParam(0, zarvo::param::tone_pitch), 60);
    process(64);
    EXPECT_EQ(processor->getEngineHolder().channelParams(0)[zarvo::param::tone_pitch], 120);
    processor->editSequence = 2;
    process(64);
    EXPECT_EQ(processor->getEngineHolder().channelParams(0)[zarvo::param::tone_pitch], 60);
    EXPECT_NE(mute, nullptr);
}

TEST_F(AudioCallback, NotesSoundOnTheMainBusAndOnAnEnabledAux)
{
    process(512, noteOn(36, 127));
    float main = 0.0f;
    // The peak is gathered over several blocks because the loudest sample may lie in any of them.
    for (int i = 0; i < 8; ++i) {
        process(512);
        main = std::max(main, peakOf(0));
    }
    EXPECT_GT(main, 0.001f);

    ASSERT_TRUE(processor->enableAllBuses());
    // Enabling buses changes the number of output channels, so the processor is prepared for the
    // new layout.
    processor->prepareToPlay(44100.0, 512);
    processor->setChannelSetting(ChannelSetting::output, 0, 1);
    process(512, noteOn(36, 127));
    float aux = 0.0f, mainAfter = 0.0f;
    for (int i = 0; i < 8; ++i) {
        process(512);
        // Buffer channels 0 and 1 are the main pair, so channel 2 is the left side of the first
        // aux, which output setting 1 selects.
        aux = std::max(aux, peakOf(2));
        mainAfter = std::max(mainAfter, peakOf(0));
    }
    EXPECT_GT(aux, 0.001f);
    EXPECT_EQ(mainAfter, 0.0f);
}

TEST_F(AudioCallback, ClipOnAnAuxOutputAloneSetsTheFlag)
{
    ASSERT_TRUE(processor->enableAllBuses());
    processor->prepareToPlay(44100.0, 512);
    // Six loud, distorted square waves panned hard left, all routed to aux 5 only.
    for (int c = 0; c < 6; ++c) {
        auto set = [this, c](int id, int value) { zarvo::host::setIntValue(processor->channelParam(c, id), value); };
        set(zarvo::param::tone_wave, 3); // A4 Square
        set(zarvo::param::dist_amount, 50);
        set(zarvo::param::tone_decay, 50);
        set(zarvo::param::mix, 0);
        set(zarvo::param::pan, 0);
        processor->setChannelSetting(ChannelSetting::output, c, 5);
    }
    // Lets the settings reach the engine before the notes, and the check after it shows the clip
    // flag is clear, so a later clip must come from the chord.
    process(512);
    EXPECT_FALSE(processor->takeClip());
    juce::MidiBuffer chord;
    for (int c = 0; c < 6; ++c)
        chord.addEvent(juce::MidiMessage::noteOn(1, 36 + c, static_cast<juce::uint8>(127)), 0);
    process(512, chord);
    bool clipped = false;
    float main = 0.0f;
    // Stops at the first clip, since another round would overwrite the result with that of a later
    // takeClip.
    for (int i = 0; i < 20 && !clipped; ++i) {
        process(512);
        clipped = processor->takeClip();
        main = std::max(main, peakOf(0));
    }
    EXPECT_TRUE(clipped);
    // A silent main bus and a master peak of 0 prove that the clip was found on the aux output.
    EXPECT_EQ(main, 0.0f);
    EXPECT_EQ(processor->takeMasterPeak(), 0.0f);
}

namespace {

// A play head that reports nothing but a tempo. An empty bpm stands for a host that gives none.
struct FixedPlayHead : juce::AudioPlayHead {
    juce::Optional<double> bpm;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        return info;
    }
};

} // namespace

TEST_F(AudioCallback, HostTempoReachesTheEngineOnlyWhenAboveZero)
{
    FixedPlayHead head;
    processor->setPlayHead(&head);
    const auto& engine = processor->getEngineHolder().getEngine();

    head.bpm = 133.0;
    process(64);
    EXPECT_TRUE(engine.hostTempoValid());
    EXPECT_EQ(engine.hostTempo(), 133.0);

    // Zero and an absent tempo are treated alike: both clear the valid flag.
    head.bpm = 0.0;
    process(64);
    EXPECT_FALSE(engine.hostTempoValid());

    head.bpm = {};
    process(64);
    EXPECT_FALSE(engine.hostTempoValid());
    // The processor holds only a pointer to head, a local variable, so it is detached before head
    // goes out of scope.
    processor->setPlayHead(nullptr);
    EXPECT_TRUE(engine.echoSync); // the tempo never switches echo sync itself
}

namespace {

// The main pair of a render in odd block sizes: silence long enough for the engine to
// come to rest, hits inside a block and at a block's start, silence again.
std::vector<float> renderWithRests(bool referencePath, bool& restedAtEnd)
{
    // A processor of its own for each call, so both renders start from the same state.
    PluginProcessor processor;
    processor.setRateAndBufferSizeDetails(48000.0, 1024);
    processor.prepareToPlay(48000.0, 1024);
    processor.getEngineHolder().getEngine().useReferencePath(referencePath);
    juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), 1024);
    std::vector<float> out;
    for (int b = 0; b < 600; ++b) {
        // Sizes range from 64 to 763 samples. Block 100 has 64 + 3700 % 700 = 264 samples, which
        // puts its hit at sample 88 and its note at 36 + 100 % 6 = 40.
        const int n = 64 + (b * 37) % 700;
        buffer.setSize(buffer.getNumChannels(), n, false, false, true);
        juce::MidiBuffer midi;
        if (b == 100 || b == 101 || b == 560)
            midi.addEvent(juce::MidiMessage::noteOn(1, 36 + b % 6, static_cast<juce::uint8>(110)), b == 101 ? 0 : n / 3);
        processor.processBlock(buffer, midi);
        // Samples are stored block by block, the left part followed by the right, not interleaved.
        for (int ch = 0; ch < 2; ++ch)
            out.insert(out.end(), buffer.getReadPointer(ch), buffer.getReadPointer(ch) + n);
        // Read at block 550, long after the hit in block 101 and before the one in block 560,
        // which must wake the engine again.
        if (b == 550)
            restedAtEnd = processor.getEngineHolder().getEngine().atRest();
    }
    return out;
}

} // namespace

TEST_F(AudioCallback, RestingEngineGivesTheBitsOfTheReferencePath)
{
    // Both flags start opposite to the expected result, so a render that failed to set them would
    // be noticed.
    bool fastRested = false, referenceRested = true;
    const std::vector<float> fast = renderWithRests(false, fastRested);
    const std::vector<float> reference = renderWithRests(true, referenceRested);
    EXPECT_TRUE(fastRested); // the hits had rung out: the fast path was resting
    EXPECT_FALSE(referenceRested);
    // Must hold before memcmp, which reads the same number of bytes from both. Comparing bytes is
    // stricter than comparing floats, as it also tells 0.0 from -0.0.
    ASSERT_EQ(fast.size(), reference.size());
    EXPECT_EQ(std::memcmp(fast.data(), reference.data(), fast.size() * sizeof(float)), 0);
    // Two silent renders would be equal as well, so the end has to contain sound.
    EXPECT_GT(*std::max_element(reference.end() - 20000, reference.end()), 0.01f); // the last hit sounds
}
