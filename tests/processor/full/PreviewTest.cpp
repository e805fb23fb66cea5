/*
 * Exercises auditions: previewSound and previewKit leave a preview in the pending slot, and a
 * later process call moves it into an active slot. Having more than one active slot lets an old
 * preview fade while its successor starts. The tests mostly read these slots and the preview's own
 * holder instead of the audio.
 */
#include "ProcessorFixture.h"

using Previews = ProcessorFixture;

namespace {

// Null means that no preview occupies the slot.
const PluginProcessor::Preview* activePreview(const PluginProcessor& p, int slot)
{
    return p.getPreviewSlots().active[static_cast<size_t>(slot)].load();
}

} // namespace

TEST_F(Previews, KitPreviewHitsAreSpaced)
{
    processor->previewKit(Kit {});
    process(1);
    const auto* preview = activePreview(*processor, 0);
    ASSERT_NE(preview, nullptr);
    const int64_t start = preview->startTime;
    // Render frame by frame and note when each channel was hit.
    std::array<int64_t, 6> hitAt {};
    hitAt.fill(-1);
    // The last hit is due 5 * 6855 = 34275 frames after the start, so six spacings and 10 frames
    // more reach well past it.
    for (int i = 0; i < 6 * 6855 + 10; ++i) {
        processor->renderFrame();
        // The position has already moved on, so the frame just rendered is enginePosition() - 1.
        // Only the first hit of a channel is kept; -1 stands for none so far.
        for (int c = 0; c < 6; ++c)
            if (hitAt[static_cast<size_t>(c)] < 0 && preview->holder.hitCount(c) > 0)
                hitAt[static_cast<size_t>(c)] = processor->enginePosition() - 1;
    }
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(hitAt[static_cast<size_t>(c)], start + c * 6855) << "channel " << c;
}

TEST_F(Previews, OnlyTheLastPendingPreviewPlays)
{
    zarvo::ChannelParams sound;
    processor->previewSound(sound, 0);
    processor->previewSound(sound, 0);
    processor->previewSound(sound, 0);
    // Read while the request still waits; the same pointer must then turn up in active slot 0.
    const auto* last = processor->getPreviewSlots().pending.load();
    process(64);
    EXPECT_EQ(activePreview(*processor, 0), last);
    EXPECT_EQ(activePreview(*processor, 1), nullptr);
    EXPECT_EQ(last->holder.hitCount(0), 1);
}

TEST_F(Previews, ANewPreviewFadesTheOldOneWithin256Samples)
{
    zarvo::ChannelParams sound;
    sound[zarvo::param::tone_decay] = 50;
    processor->previewSound(sound, 0);
    process(64);
    const auto* first = activePreview(*processor, 0);
    ASSERT_NE(first, nullptr);
    processor->previewSound(sound, 0);
    // One sample is enough to start the new preview and set the old one fading.
    process(1);
    EXPECT_EQ(activePreview(*processor, 1), processor->getPreviewSlots().active[1].load());
    EXPECT_GT(first->fadeStep, 0.0f);
    for (int i = 0; i < 256; ++i)
        processor->renderFrame();
    EXPECT_TRUE(first->finished);
    process(1);
    EXPECT_NE(activePreview(*processor, 0), first); // parked for the message thread
    processor->freeRetiredPreviews();
}

TEST_F(Previews, StopFadesWhatPlaysAndDropsThePending)
{
    zarvo::ChannelParams sound;
    processor->previewSound(sound, 0);
    process(64);
    processor->previewSound(sound, 0);
    processor->stopPreview();
    // The pending preview must be gone at once, before another block runs.
    EXPECT_EQ(processor->getPreviewSlots().pending.load(), nullptr);
    process(64);
    const auto* playing = activePreview(*processor, 0);
    ASSERT_NE(playing, nullptr);
    // The fade takes longer than this block of 64 samples, so the preview is still in its slot.
    EXPECT_GT(playing->fadeStep, 0.0f);
}

TEST_F(Previews, ASilentSoundFinishesByItself)
{
    zarvo::ChannelParams sound;
    sound[zarvo::param::tone_decay] = 0;
    sound[zarvo::param::noise_decay] = 0;
    processor->previewSound(sound, 0);
    // Nothing stops the preview here: within 100 * 512 = 51200 samples it must end and leave its
    // slot unaided.
    for (int i = 0; i < 100; ++i)
        process(512);
    EXPECT_EQ(activePreview(*processor, 0), nullptr);
    EXPECT_EQ(activePreview(*processor, 1), nullptr);
}

TEST_F(Previews, MasterLevelFollowsAtTheNextBlock)
{
    zarvo::ChannelParams sound;
    processor->previewSound(sound, 0);
    process(64);
    auto* level = processor->getParameterTree().getParameter("master_level");
    zarvo::host::setIntValue(level, 40);
    process(64);
    // A preview plays through its own holder, so the new level has to be handed on to it as well.
    EXPECT_EQ(activePreview(*processor, 0)->holder.getMasterLevel(), 40);
}
