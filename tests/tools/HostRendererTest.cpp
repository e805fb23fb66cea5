/*
 * Checks how the renderer turns events at host sample positions into hits of the drum engine,
 * which runs at its own lower rate. The tests schedule events, render blocks and read the engine's
 * hit counters to see when and on which channel each event landed. Output width and latency are
 * checked as well.
 */
#include "tools/HostRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zarvo;
using namespace zarvo::tools;

namespace {

struct Fixture {
    std::unique_ptr<DrumEngine> engine = std::make_unique<DrumEngine>(false);
    std::vector<float> out = std::vector<float>(HostRenderer::allOutputs);

    int32_t hits(int32_t channel) const { return engine->hitCounts[static_cast<size_t>(channel)].load(); }
};

} // namespace

// An event plays at the engine frame of its host position, ceil(p x 38085.9375 / rate):
// rendering one host frame at a time shows exactly which engine frame took it.
TEST(HostRenderer, EventsAreDueAtTheEngineFrameOfTheirHostPosition)
{
    struct Case {
        double rate;
        int64_t hostSample;
        int64_t engineFrame;
    };
    // One second at 44100 Hz is 38085.9375 engine frames, rounded up to 38086; 4096 samples at
    // 48000 Hz come to exactly 3250.
    const Case cases[] = {{44100, 44100, 38086}, {48000, 4096, 3250}, {48000, 1, 1}, {96000, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, host sample " << c.hostSample);
        Fixture f;
        HostRenderer renderer(*f.engine, c.rate, false);
        // Channel 2 is addressed directly here; the note test passes -1 to go by note number.
        renderer.schedule({{c.hostSample, 2, 0, 100, 0}});
        int64_t takenAt = -1;
        // The limit ends the loop if the event is never played, and takenAt then stays -1.
        while (takenAt < 0 && renderer.hostSamples() < c.hostSample + 200) {
            const int64_t before = renderer.engineFrames();
            renderer.render(f.out.data(), 1);
            if (f.hits(2) == 1) {
                // The hit can be pinned to one engine frame only if the step rendered no more than
                // one.
                ASSERT_LE(renderer.engineFrames() - before, 1) << "several engine frames in one step";
                takenAt = before;
            }
        }
        EXPECT_EQ(takenAt, c.engineFrame);
        EXPECT_FALSE(renderer.eventsPending());
    }
}

TEST(HostRenderer, NotesGoThroughTheEnginesNoteMapping)
{
    Fixture f;
    HostRenderer renderer(*f.engine, 48000, true);
    // Given out of order; note 37 is channel 1's default note, note 41 channel 5's.
    renderer.schedule({{900, -1, 41, 100, 1}, {100, -1, 37, 100, 1}});
    std::vector<float> block(HostRenderer::allOutputs * 500);
    // Covers host samples 0 to 499, so the event at 100 plays and the one at 900 stays pending
    // until the second block.
    renderer.render(block.data(), 500);
    EXPECT_EQ(f.hits(1), 1);
    EXPECT_EQ(f.hits(5), 0);
    EXPECT_TRUE(renderer.eventsPending());
    renderer.render(block.data(), 500);
    EXPECT_EQ(f.hits(5), 1);
    for (int32_t c : {0, 2, 3, 4})
        EXPECT_EQ(f.hits(c), 0) << "channel " << c;
}

TEST(HostRenderer, OutputWidthFollowsTheChoiceOfOutputs)
{
    Fixture f;
    EXPECT_EQ(HostRenderer(*f.engine, 48000, false).outputCount(), 2);
    EXPECT_EQ(HostRenderer(*f.engine, 48000, true).outputCount(), 14);
    const HostRenderer renderer(*f.engine, 44100, true);
    EXPECT_EQ(renderer.latency(), 38);
}
