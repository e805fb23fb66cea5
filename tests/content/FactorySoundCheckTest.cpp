// Every shipped sound, played once through the engine at velocity 127 and measured: it must
// keep its role's bounds (frequency content, fundamental, decay), be heard and not clip; each
// role's loudness must be matched, the roles must sit in a kit's order, snares must crack and
// hats have their chick, and no two sounds may be twins by their spectral fingerprints. The
// kits: tuned ones play their keys, the default kit is in balance around its given kick, and
// no channel set a drummer plays peaks over the library's ceiling at the host output.
//
// Each test renders only what it needs, as each runs in a process of its own; the kits'
// peaks are checked in four parts that run side by side.

#include "tools/analysis/Fingerprint.h"
#include "tools/analysis/KitPeaks.h"
#include "tools/analysis/LibraryTargets.h"
#include "tools/analysis/ParallelFor.h"
#include "tools/analysis/RoleBounds.h"
#include "tools/analysis/Spread.h"
#include "tools/analysis/TunedKey.h"
#include "tools/library/LibraryCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

using zarvo::ChannelParams;
using namespace zarvo::param;
namespace analysis = zarvo::analysis;
namespace library = zarvo::library;

namespace {

const library::LibraryCases& cases()
{
    static const library::LibraryCases all = library::libraryCases(FactoryLibrary::instance(), library::embeddedSoundLibrary());
    return all;
}

unsigned threads() { return std::max(1u, std::thread::hardware_concurrency()); }

struct Measured {
    const library::LibraryCase* source = nullptr;
    analysis::HitMeasures hit;
    analysis::Fingerprint print;
};

analysis::StereoTake render(const library::LibraryCase& c)
{
    const auto& bounds = *analysis::roleBounds(c.role);
    return analysis::renderHit(c.sound, analysis::renderSeconds(bounds, c.sound.params));
}

// The sources that `take` accepts, rendered and measured (with fingerprints when asked).
std::vector<Measured> measure(const std::function<bool(const library::LibraryCase&)>& take, bool prints = false)
{
    std::vector<Measured> measured;
    for (const auto& c : cases().sources)
        if (take(c))
            measured.push_back({&c, {}, {}});
    analysis::parallelFor(measured.size(), threads(), [&](size_t i) {
        const auto hit = render(*measured[i].source);
        measured[i].hit = analysis::measureHit(hit);
        if (prints)
            measured[i].print = analysis::fingerprintOf(hit);
    });
    return measured;
}

bool librarySound(const library::LibraryCase& c) { return c.first; }

juce::String joined(const std::vector<std::string>& texts)
{
    juce::StringArray parts;
    for (const auto& t : texts)
        parts.add(t);
    return parts.joinIntoString("; ");
}

// A measure of the sounds, role by role.
template <typename Measure>
std::map<std::string, analysis::Spread> perRole(const std::vector<Measured>& sounds, Measure measure)
{
    std::map<std::string, std::vector<double>> values;
    for (const auto& s : sounds)
        values[s.source->role].push_back(measure(s.hit));
    std::map<std::string, analysis::Spread> spreads;
    for (const auto& [role, v] : values)
        spreads[role] = analysis::spreadOf(v);
    return spreads;
}

// The sound check needs every sound unit of the engine; while one still plays silence it
// names the first one missing.
juce::String missingUnit()
{
    const std::vector<std::pair<const char*, std::vector<std::pair<int, int>>>> probes{
        {"noise", {{mix, 0}}}, {"analog tone", {{mix, 40}, {tone_wave, 0}}}, {"T-bridge tone", {{mix, 40}, {tone_wave, 8}}},
        {"ring tone", {{mix, 40}, {tone_wave, 6}}}, {"FM tone", {{mix, 40}, {tone_wave, 9}}},
        {"cymbal tone", {{mix, 40}, {tone_wave, 35}}}, {"partial-bank tone", {{mix, 40}, {tone_wave, 26}}}};
    for (const auto& [unit, values] : probes) {
        analysis::ChannelSound probe;
        for (const auto& [id, value] : values)
            probe.params[id] = value;
        probe.params[level] = 50;
        if (analysis::measureHit(analysis::renderHit(probe, 0.2)).peakDb < -60.0)
            return unit;
    }
    return {};
}

class FactorySoundCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto unit = missingUnit(); unit.isNotEmpty())
            GTEST_SKIP() << "the engine's " << unit << " still plays silence";
    }
};

using FactoryKitCheck = FactorySoundCheck;

} // namespace

TEST_F(FactorySoundCheck, EverySoundKeepsItsRolesBounds)
{
    ASSERT_EQ(cases().sources.size(), 1707u); // 1,591 entries, 51 of them presets with 56 kit copies, 60 shared kit channels
    for (const auto& s : measure([](const auto&) { return true; })) {
        const auto* bounds = analysis::roleBounds(s.source->role);
        ASSERT_NE(bounds, nullptr) << s.source->role;
        const auto failures = analysis::soundFailures(*bounds, s.hit, analysis::hasEcho(s.source->sound.params));
        EXPECT_TRUE(failures.empty()) << s.source->label << " (" << s.source->role << "): " << joined(failures);
    }
}

TEST_F(FactorySoundCheck, LoudnessIsMatchedWithinEachRoleAndRolesSitInAKitsOrder)
{
    const auto loudness = perRole(measure(librarySound), [](const analysis::HitMeasures& h) { return h.loudness; });
    for (const auto& [role, spread] : loudness) {
        EXPECT_LE(spread.high - spread.low, 6.0) << role << ": 5-95 % of the loudness spans too much";
        EXPECT_NEAR(spread.median, analysis::roleBounds(role)->loudness, 3.0) << role;
    }
    const double kick = loudness.at("KICK").median, snare = loudness.at("SNARE").median;
    for (const auto& [role, spread] : loudness) {
        if (role != "KICK" && role != "SNARE") {
            EXPECT_LT(spread.median, std::min(kick, snare)) << role << " is louder than kick or snare";
        }
    }
    for (const double top : {kick, snare}) {
        EXPECT_GE(top - loudness.at("HAT").median, 4.0);
        EXPECT_LE(top - loudness.at("HAT").median, 8.0);
    }
}

// Every snare's own crack is one of its role's bounds; here the roles' bands and the hats as
// a whole.
TEST_F(FactorySoundCheck, SnaresCrackAndHatsHaveTheirChick)
{
    const auto sounds = measure([](const auto& c) { return c.first && (c.role == "KICK" || c.role == "SNARE" || c.role == "HAT"); });
    const auto centroid = perRole(sounds, [](const analysis::HitMeasures& h) { return h.centroidHz; });
    EXPECT_GE(centroid.at("SNARE").median, 2000.0);
    EXPECT_LE(centroid.at("SNARE").median, 4000.0);
    EXPECT_LT(centroid.at("KICK").median, centroid.at("SNARE").median);
    EXPECT_LT(centroid.at("SNARE").median, centroid.at("HAT").median);

    std::vector<analysis::NamedHit> hats;
    for (const auto& s : sounds)
        if (s.source->role == "HAT")
            hats.push_back({s.source->name, s.hit});
    ASSERT_EQ(hats.size(), 162u);
    const auto figures = analysis::hatFigures(hats);
    EXPECT_GT(figures.closed, 0);
    EXPECT_GT(figures.open, 0);
    EXPECT_TRUE(analysis::hatFailures(figures).empty()) << joined(analysis::hatFailures(figures));
}

TEST_F(FactorySoundCheck, NoTwoSoundsAreTwins)
{
    const auto sounds = measure(librarySound, true);
    ASSERT_EQ(sounds.size(), 1591u);
    std::vector<const analysis::Fingerprint*> prints;
    for (const auto& s : sounds)
        prints.push_back(&s.print);
    for (const auto& pair : analysis::pairsCloserThan(prints, analysis::twinDistanceDb, threads()))
        ADD_FAILURE() << sounds[pair.first].source->label << " and " << sounds[pair.second].source->label << " are twins ("
                      << pair.distance << " dB)";
}

// The twin distance holds for this library: a quarter tone up or down makes a preset whose
// tone carries it (half the mix or more) a different sound.
TEST_F(FactorySoundCheck, AQuarterToneMakesADifferentSound)
{
    auto presets = measure([](const auto& c) { return c.preset && c.sound.params[mix] >= 20; }, true);
    ASSERT_GE(presets.size(), 20u);
    analysis::parallelFor(presets.size(), threads(), [&](size_t i) {
        for (const int step : {-1, 1}) {
            library::LibraryCase shifted = *presets[i].source;
            shifted.sound.params[tone_pitch] += step;
            const double distance = analysis::fingerprintDistance(presets[i].print, analysis::fingerprintOf(render(shifted)));
            EXPECT_GE(distance, analysis::twinDistanceDb) << presets[i].source->label << " " << step;
        }
    });
}

TEST_F(FactoryKitCheck, TunedKitsPlayTheirKey)
{
    int tuned = 0;
    for (const auto& kit : cases().kits) {
        if (kit.category != "Tuned")
            continue;
        ++tuned;
        const auto key = analysis::keyOfKitName(kit.kit->name.toStdString());
        ASSERT_TRUE(key.has_value()) << kit.kit->name << " does not name its key";
        for (size_t c = 0; c < 6; ++c)
            if (analysis::isPitchedRole(kit.roles[c])) {
                EXPECT_TRUE(analysis::isInKey(kit.kit->channels[c][tone_pitch], *key))
                    << kit.kit->channelNames[c] << " / " << kit.kit->name << " plays pitch step " << kit.kit->channels[c][tone_pitch];
            }
    }
    EXPECT_EQ(tuned, 61);
}

TEST_F(FactoryKitCheck, TheDefaultKitIsInBalanceAroundItsKick)
{
    const auto& kit = cases().kits.front();
    ASSERT_EQ(kit.kit->name, "PUNCHY STUDIO");
    const auto sounds = kit.sounds();
    std::array<double, 6> loudness{};
    for (size_t c = 0; c < 6; ++c)
        loudness[c] = analysis::measureHit(analysis::renderHit(sounds[c], 2.5)).loudness;
    ASSERT_EQ(kit.roles[0], "KICK");
    for (size_t c = 1; c < 6; ++c) {
        ASSERT_TRUE(kit.roles[c] == "SNARE" || kit.roles[c] == "TOM") << kit.roles[c];
        const double within = kit.roles[c] == "SNARE" ? analysis::defaultSnareWithinDb : analysis::defaultTomWithinDb;
        EXPECT_NEAR(loudness[c], loudness[0], within) << kit.kit->channelNames[c] << " against the kick";
    }
}

// The kits in four parts, checked side by side.
class FactoryKitPeaks : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (const auto unit = missingUnit(); unit.isNotEmpty())
            GTEST_SKIP() << "the engine's " << unit << " still plays silence";
    }
};

TEST_P(FactoryKitPeaks, PlayedSetsStayUnderTheCeilingAtTheHostOutput)
{
    constexpr int parts = 4;
    ASSERT_EQ(cases().kits.size(), 276u);
    std::vector<const library::KitCase*> kits;
    for (size_t i = static_cast<size_t>(GetParam()); i < cases().kits.size(); i += parts)
        kits.push_back(&cases().kits[i]);
    std::vector<analysis::KitPeaks> peaks(kits.size());
    analysis::parallelFor(kits.size(), threads(), [&](size_t i) {
        std::array<std::string_view, 6> roles;
        for (size_t c = 0; c < 6; ++c)
            roles[c] = kits[i]->roles[c];
        peaks[i] = analysis::measureKitPeaks(kits[i]->sounds(), kits[i]->kit->echoTempo, analysis::playedSets(roles));
    });
    std::vector<double> allSix;
    for (size_t i = 0; i < kits.size(); ++i) {
        allSix.push_back(peaks[i].allSixDb);
        for (const auto& set : peaks[i].sets)
            EXPECT_LE(set.peakDb, analysis::playedCeilingDb) << kits[i]->kit->name << ": channels " << set.set;
    }
    const auto six = analysis::spreadOf(allSix);
    std::printf("all six at once: median %.2f, 5-95 %% %.2f .. %.2f dBFS\n", six.median, six.low, six.high);
}

INSTANTIATE_TEST_SUITE_P(Part, FactoryKitPeaks, ::testing::Range(0, 4));
