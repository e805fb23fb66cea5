#include "tools/analysis/KitPeaks.h"

#include "engine/DrumEngine.h"
#include "engine/ResamplerDesign.h"
#include "tools/HostRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace zarvo;
using namespace zarvo::param;
using analysis::ChannelSet;

namespace {

// A small kit: a bent sine kick, a snare of tone and band-passed noise, and two hats of
// the mute group (they choke each other), quiet enough that no bus saturates.
std::array<analysis::ChannelSound, 6> smallKit(bool hatsChoke)
{
    std::array<analysis::ChannelSound, 6> kit;
    auto& kick = kit[0].params;
    kick[mix] = 40, kick[tone_pitch] = 62, kick[tone_bend] = 76, kick[tone_bend_time] = 4, kick[tone_decay] = 18, kick[level] = 30;
    auto& snare = kit[1].params;
    snare[mix] = 18, snare[tone_pitch] = 110, snare[tone_decay] = 10, snare[noise_filter_type] = 3,
    snare[noise_filter_freq] = 31, snare[noise_decay] = 15, snare[level] = 28, snare[pan] = 24;
    for (size_t h : {2u, 3u}) {
        auto& hat = kit[h].params;
        hat[mix] = 12, hat[tone_wave] = 35, hat[tone_pitch] = 190, hat[noise_filter_type] = 4, hat[noise_filter_freq] = 34,
        hat[noise_decay] = h == 2 ? 7 : 20, hat[tone_decay] = hat[noise_decay], hat[level] = 26, hat[pan] = 15;
        hat[mute_group] = hatsChoke ? 1 : 0;
    }
    for (auto& sound : kit)
        sound.echoTempo = 90;
    return kit;
}

// The set's highest sample on the plug-in's road: one engine with only the set's channels
// hit, its main pair resampled, at each host rate and moment.
double hostRoadPeakDb(const std::array<analysis::ChannelSound, 6>& kit, ChannelSet set)
{
    double peak = 0;
    for (const int rate : analysis::hostRates)
        for (const double moment : analysis::hitMoments) {
            DrumEngine engine(false);
            engine.setEchoTempo(90);
            for (int32_t c = 0; c < 6; ++c)
                analysis::loadSound(engine, c, kit[static_cast<size_t>(c)]);
            engine.flushPendingWaves();
            tools::HostRenderer renderer(engine, rate, false);
            const auto design = sharedResamplerDesign(rate);
            const auto frame = static_cast<int64_t>(std::llround(moment * analysis::engineRate));
            const int64_t hostHit = (frame - 1) * design->up / design->down + 1; // the first host sample due at that frame
            std::vector<tools::HostEvent> events;
            for (int32_t c = 0; c < 6; ++c)
                if ((set >> c) & 1u)
                    events.push_back({hostHit, c, 0, 127, 0});
            renderer.schedule(events);
            const int64_t frames = hostHit + renderer.latency() + rate / 3;
            std::vector<float> out(static_cast<size_t>(frames) * 2);
            renderer.render(out.data(), static_cast<int32_t>(frames));
            for (size_t i = static_cast<size_t>(hostHit) * 2; i < out.size(); ++i)
                peak = std::max(peak, static_cast<double>(std::fabs(out[i])));
        }
    return 20.0 * std::log10(peak);
}

} // namespace

TEST(KitPeaks, PlayedSetsAreTheKickWithEachChannelAndTheKickSnareAndHat)
{
    struct Case {
        std::array<std::string_view, 6> roles;
        std::vector<ChannelSet> sets;
    };
    const Case cases[] = {
        {{"KICK", "SNARE", "TOM", "TOM", "TOM", "TOM"}, {0x03, 0x05, 0x09, 0x11, 0x21}},
        // A clap stands in for the snare, a cymbal for the hat; each kick plays its own sets.
        {{"KICK", "CLAP", "HAT", "CYMBAL", "KICK", "PERC"},
         {0x03, 0x05, 0x09, 0x11, 0x21, 0x07, 0x0B, 0x12, 0x14, 0x18, 0x30, 0x16, 0x1A}},
        // No kick: every pair.
        {{"PERC", "PERC", "BELL"}, {0x03, 0x05, 0x09, 0x11, 0x21, 0x06, 0x0A, 0x12, 0x22, 0x0C, 0x14, 0x24, 0x18, 0x28, 0x30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(analysis::playedSets(c.roles), c.sets);
}

// Each set's peak is what the host hears when just that set is hit: summing the channels'
// own host outputs (all hit at once, hats of a mute group apart) and leaving out whole
// resampler periods of rest before the hit change nothing.
TEST(KitPeaks, ASetsPeakIsWhatTheHostHearsWhenOnlyThatSetIsHit)
{
    for (const bool choke : {false, true}) {
        SCOPED_TRACE(choke ? "hats choke each other" : "no mute group");
        const auto kit = smallKit(choke);
        const std::vector<ChannelSet> sets{0x03, 0x07, 0x0C};
        const auto peaks = analysis::measureKitPeaks(kit, 90, sets);
        ASSERT_EQ(peaks.sets.size(), sets.size());
        for (const auto& set : peaks.sets)
            EXPECT_NEAR(set.peakDb, hostRoadPeakDb(kit, set.set), 0.01) << "set " << set.set;
        EXPECT_NEAR(peaks.allSixDb, hostRoadPeakDb(kit, analysis::allSix), 0.01);
    }
}

// Four full-level kicks on the centre add up over full scale, where the engine's bus would
// saturate: the measure shows the sum as it would be without clipping.
TEST(KitPeaks, ASetOverFullScaleShowsByHowMuch)
{
    auto kit = smallKit(false);
    kit[0].params[level] = 50;
    kit[1] = kit[4] = kit[5] = kit[0];
    const auto alone = analysis::measureKitPeaks(kit, 90, {0x01});
    const auto four = analysis::measureKitPeaks(kit, 90, {0x33, 0x01});
    EXPECT_GT(four.sets[0].peakDb, 0.0);
    EXPECT_NEAR(four.sets[0].peakDb - alone.sets[0].peakDb, 12.04, 0.3); // each channel's tone starts its own way
    EXPECT_EQ(analysis::loudestSet(four), &four.sets[0]);
    for (auto& sound : kit)
        sound.params[level] = 25; // a quarter of the gain: 12 dB down
    EXPECT_NEAR(four.sets[0].peakDb - analysis::measureKitPeaks(kit, 90, {0x33}).sets[0].peakDb, 12.04, 0.05);
}
