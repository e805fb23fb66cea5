// Every shipped sound, played once through the engine at velocity 127 and measured: it must
// keep its role's bounds (frequency content, fundamental, decay), be heard and not clip; each role's
// loudness must be matched, the roles must sit in a kit's order, no two sounds may be the
// same, and no kit may clip with all six channels hit together.

#include "content/FactoryLibrary.h"
#include "tools/analysis/ParallelFor.h"
#include "tools/analysis/RoleBounds.h"
#include "tools/analysis/Spread.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <map>
#include <thread>

using zarvo::ChannelParams;
using namespace zarvo::param;
namespace analysis = zarvo::analysis;

namespace {

struct Case {
    juce::String what; // for messages
    juce::String role;
    bool first = false; // the entry's first source: the sound the library holds
    analysis::ChannelSound sound;
    analysis::HitMeasures hit;
};

// Every source of every library entry: the 1,591 sounds and, beyond them, every kit channel.
std::vector<Case> libraryCases()
{
    const auto& library = FactoryLibrary::instance();
    std::map<std::pair<juce::String, juce::String>, const Kit*> kits;
    for (const auto& bank : library.banks())
        for (const auto& entry : bank.kits)
            kits.emplace(std::make_pair(bank.name, entry.kit.name), &entry.kit);
    std::map<juce::String, const FactoryLibrary::ChannelPreset*> presets;
    for (const auto& preset : library.presets())
        presets.emplace(preset.name, &preset);

    int size = 0;
    const char* data = BinaryData::getNamedResource("sounds_json", size);
    const juce::var document = juce::JSON::parse(juce::String::fromUTF8(data, size));
    std::vector<Case> cases;
    for (const auto& entry : *document["sounds"].getArray()) {
        bool first = true;
        for (const auto& source : *entry["from"].getArray()) {
            Case c;
            c.role = entry["role"].toString();
            c.first = std::exchange(first, false);
            if (source.hasProperty("preset")) {
                const auto* preset = presets.at(source["preset"].toString());
                c.what = preset->name;
                c.sound = {preset->params, preset->velocityCurve, Kit::defaultEchoTempo};
            } else {
                const Kit* kit = kits.at({source["bank"].toString(), source["kit"].toString()});
                const auto channel = static_cast<size_t>(static_cast<int>(source["channel"]) - 1);
                c.what = kit->channelNames[channel] + " / " + kit->name;
                c.sound = {kit->channels[channel], kit->velocityCurve[channel], kit->echoTempo};
            }
            cases.push_back(c);
        }
    }
    return cases;
}

unsigned threads() { return std::max(1u, std::thread::hardware_concurrency()); }

void renderAll(std::vector<Case>& cases)
{
    analysis::parallelFor(cases.size(), threads(), [&](size_t i) {
        const auto& bounds = *analysis::roleBounds(cases[i].role.toStdString());
        cases[i].hit = analysis::measureHit(analysis::renderHit(cases[i].sound, analysis::renderSeconds(bounds, cases[i].sound.params)));
    });
}

juce::String joined(const std::vector<std::string>& texts)
{
    juce::StringArray parts;
    for (const auto& t : texts)
        parts.add(t);
    return parts.joinIntoString("; ");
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
    static void SetUpTestSuite()
    {
        if (missingUnit().isNotEmpty())
            return;
        cases = new std::vector<Case>(libraryCases());
        renderAll(*cases);
    }
    static void TearDownTestSuite()
    {
        delete cases;
        cases = nullptr;
    }
    void SetUp() override
    {
        if (const auto unit = missingUnit(); unit.isNotEmpty())
            GTEST_SKIP() << "the engine's " << unit << " still plays silence";
    }

    // A measure of the library's sounds (first sources), role by role.
    template <typename Measure>
    static std::map<juce::String, analysis::Spread> perRole(Measure measure)
    {
        std::map<juce::String, std::vector<double>> values;
        for (const auto& c : *cases)
            if (c.first)
                values[c.role].push_back(measure(c.hit));
        std::map<juce::String, analysis::Spread> spreads;
        for (const auto& [role, v] : values)
            spreads[role] = analysis::spreadOf(v);
        return spreads;
    }

    static inline std::vector<Case>* cases = nullptr;
};

} // namespace

TEST_F(FactorySoundCheck, EverySoundKeepsItsRolesBounds)
{
    ASSERT_EQ(cases->size(), 1707u); // 1,591 entries, 51 of them presets with 56 kit copies, 60 shared kit channels
    for (const auto& c : *cases) {
        const auto* bounds = analysis::roleBounds(c.role.toStdString());
        ASSERT_NE(bounds, nullptr) << c.role;
        const auto failures = analysis::soundFailures(*bounds, c.hit, analysis::hasEcho(c.sound.params));
        EXPECT_TRUE(failures.empty()) << c.what << " (" << c.role << "): " << joined(failures);
    }
}

TEST_F(FactorySoundCheck, LoudnessIsMatchedWithinEachRoleAndRolesSitInAKitsOrder)
{
    const auto loudness = perRole([](const analysis::HitMeasures& h) { return h.loudness; });
    for (const auto& [role, spread] : loudness) {
        EXPECT_LE(spread.high - spread.low, 6.0) << role << ": 5-95 % of the loudness spans too much";
        EXPECT_NEAR(spread.median, analysis::roleBounds(role.toStdString())->loudness, 3.0) << role;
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

TEST_F(FactorySoundCheck, SnaresSitInTheirBandAndNoTwoSoundsAreTheSame)
{
    const auto centroid = perRole([](const analysis::HitMeasures& h) { return h.centroidHz; });
    EXPECT_GE(centroid.at("SNARE").median, 2000.0);
    EXPECT_LE(centroid.at("SNARE").median, 4000.0);
    EXPECT_LT(centroid.at("KICK").median, centroid.at("SNARE").median);
    EXPECT_LT(centroid.at("SNARE").median, centroid.at("HAT").median);

    std::vector<const Case*> sounds;
    for (const auto& c : *cases)
        if (c.first)
            sounds.push_back(&c);
    for (size_t i = 0; i < sounds.size(); ++i)
        for (size_t j = i + 1; j < sounds.size(); ++j) {
            if (sounds[i]->role == sounds[j]->role) {
                EXPECT_GE(analysis::featureDistance(sounds[i]->hit, sounds[j]->hit), 1.0)
                    << sounds[i]->what << " sounds like " << sounds[j]->what;
            }
        }
}

// Apart from the fixture: it renders kits, not the library's sounds.
TEST(FactoryKitCheck, NoKitClipsWithAllSixChannelsHitTogether)
{
    if (const auto unit = missingUnit(); unit.isNotEmpty())
        GTEST_SKIP() << "the engine's " << unit << " still plays silence";
    std::vector<const Kit*> kits;
    for (const auto& bank : FactoryLibrary::instance().banks())
        for (const auto& entry : bank.kits)
            kits.push_back(&entry.kit);
    ASSERT_EQ(kits.size(), 276u);
    std::vector<double> peaks(kits.size());
    analysis::parallelFor(kits.size(), threads(), [&](size_t i) {
        std::array<analysis::ChannelSound, 6> channels;
        for (size_t c = 0; c < 6; ++c)
            channels[c] = {kits[i]->channels[c], kits[i]->velocityCurve[c], kits[i]->echoTempo};
        peaks[i] = analysis::measureHit(analysis::renderKitHit(channels, kits[i]->echoTempo, 1.0)).peakDb;
    });
    for (size_t i = 0; i < kits.size(); ++i)
        EXPECT_LT(peaks[i], analysis::clipDb) << kits[i]->name << " clips";
}
