#include "tools/analysis/Fingerprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

using namespace zarvo;
using namespace zarvo::param;

namespace {

analysis::ChannelSound sound(std::initializer_list<std::pair<int32_t, int32_t>> values)
{
    analysis::ChannelSound s;
    for (const auto& [id, value] : values)
        s.params[id] = value;
    return s;
}

analysis::Fingerprint printOf(const analysis::ChannelSound& s) { return analysis::fingerprintOf(analysis::renderHit(s, 1.5)); }

// A short wooden click, the kind whose near-copies the feature rule missed: a T-bridge tone
// a few milliseconds long, bent a little.
analysis::ChannelSound clave(int bendTime)
{
    return sound({{tone_wave, 8}, {tone_pitch, 192}, {tone_decay, 4}, {tone_bend, 51}, {tone_bend_time, bendTime}, {mix, 40}, {level, 50}});
}

} // namespace

TEST(Fingerprint, LevelDoesNotCountAndNearCopiesAreTwins)
{
    auto quiet = clave(6);
    quiet.params[level] = 30;
    EXPECT_LT(analysis::fingerprintDistance(printOf(clave(6)), printOf(quiet)), 0.05);
    EXPECT_LT(analysis::fingerprintDistance(printOf(clave(6)), printOf(clave(9))), analysis::twinDistanceDb);
}

// The twin distance is calibrated so that a quarter tone, a channel's smallest pitch step,
// always counts as a different sound where the tone carries the sound.
TEST(Fingerprint, AQuarterToneIsNeverATwin)
{
    const std::pair<const char*, analysis::ChannelSound> sounds[] = {
        // A tight kick with noise and a click under its tone: the least a quarter tone moves
        // any sound of the library.
        {"tight kick", sound({{noise_filter_type, 1}, {noise_filter_freq, 11}, {noise_decay, 6}, {noise_filter_env, 59},
                              {eq_freq, 9}, {eq_gain, 33}, {tone_spectra, 46}, {tone_timb_env, 17}, {tone_timbre, 12},
                              {tone_timb_dec, 25}, {tone_punch, 1}, {tone_decay, 16}, {tone_pitch, 59}, {tone_bend, 74},
                              {tone_bend_time, 4}, {click_level, 8}, {click_type, 12}, {mix, 35}, {level, 50}})},
        {"long sub kick", sound({{tone_wave, 0}, {tone_pitch, 57}, {tone_bend, 84}, {tone_bend_time, 8}, {tone_decay, 26}, {mix, 40}, {level, 40}})},
        {"skin tom", sound({{tone_wave, 28}, {tone_pitch, 96}, {tone_bend, 58}, {tone_bend_time, 14}, {tone_decay, 18}, {mix, 34}, {level, 40}})},
        {"clave", clave(6)},
        {"tick", sound({{tone_wave, 0}, {tone_pitch, 206}, {tone_decay, 3}, {click_type, 19}, {click_level, 16}, {mix, 40}, {level, 40}})},
        {"fm bell", sound({{tone_wave, 10}, {tone_pitch, 160}, {tone_spectra, 55}, {tone_timbre, 20}, {tone_decay, 26}, {mix, 40}, {level, 40}})},
    };
    for (const auto& [name, base] : sounds) {
        const auto original = printOf(base);
        for (const int step : {-1, 1}) {
            auto shifted = base;
            shifted.params[tone_pitch] += step;
            EXPECT_GE(analysis::fingerprintDistance(original, printOf(shifted)), analysis::twinDistanceDb) << name << " " << step;
        }
    }
}

// Stopping early never changes a verdict: under `enough` the distance is exact, at or over
// it the answer stays at or over it.
TEST(Fingerprint, StoppingEarlyKeepsTheVerdictAndPairsComeClosestFirst)
{
    std::vector<analysis::Fingerprint> prints;
    for (const int pitch : {186, 188, 192, 200})
        for (const int bendTime : {6, 9}) {
            auto s = clave(bendTime);
            s.params[tone_pitch] = pitch;
            prints.push_back(printOf(s));
        }
    std::vector<const analysis::Fingerprint*> all;
    for (const auto& p : prints)
        all.push_back(&p);
    for (const double enough : {0.3, 1.0, 3.0})
        for (size_t i = 0; i < prints.size(); ++i)
            for (size_t j = 0; j < prints.size(); ++j) {
                const double exact = analysis::fingerprintDistance(prints[i], prints[j]);
                const double stopped = analysis::fingerprintDistance(prints[i], prints[j], enough);
                if (exact < enough) {
                    EXPECT_DOUBLE_EQ(stopped, exact);
                } else {
                    EXPECT_GE(stopped, enough);
                }
            }
    const auto pairs = analysis::pairsCloserThan(all, 3.0, 3);
    ASSERT_FALSE(pairs.empty());
    for (size_t k = 0; k < pairs.size(); ++k) {
        EXPECT_LT(pairs[k].first, pairs[k].second);
        EXPECT_DOUBLE_EQ(pairs[k].distance, analysis::fingerprintDistance(prints[pairs[k].first], prints[pairs[k].second]));
        if (k > 0) {
            EXPECT_LE(pairs[k - 1].distance, pairs[k].distance);
        }
    }
    // The two bend times of each pitch are twins; nothing else is.
    EXPECT_EQ(pairs.size() - static_cast<size_t>(std::count_if(pairs.begin(), pairs.end(), [](const auto& p) {
                                                      return p.distance >= analysis::twinDistanceDb;
                                                  })),
              4u);
}
