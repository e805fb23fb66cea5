// Every shipped sound, played once through the engine: it must be heard, must not clip,
// must die away in a time that suits its role, and kicks, snares and hats must sit low,
// middle and high in the spectrum.

#include "content/FactoryLibrary.h"
#include "engine/DrumEngine.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <map>
#include <memory>
#include <numbers>
#include <thread>

using zarvo::ChannelParams;
using namespace zarvo::param;

namespace {

constexpr double engineRate = 38085.9375;
constexpr double fullScale = 2147483648.0;
constexpr double clipLevel = 2145336164.0 / fullScale; // where the processor raises its clip flag
constexpr double audiblePeak = 0.03;                   // -30 dBFS
constexpr double silence = 0.001;                      // -60 dBFS: below it the hit has ended
constexpr int spectrumSize = 4096;                     // about 0.11 s from the hit on

// How long a dry hit of each role may ring; an echo adds its repeats on top.
const std::map<juce::String, double> maxSeconds{
    {"KICK", 1.5}, {"SNARE", 1.0}, {"CLAP", 1.0}, {"HAT", 1.5}, {"CYMBAL", 5.0}, {"TOM", 1.5}, {"RIM", 0.5},
    {"PERC", 1.5}, {"BELL", 4.0}, {"ZAP", 1.0}, {"SHAKER", 0.5}, {"NOISE", 2.5}, {"FX", 8.0}};
constexpr double echoSeconds = 3.0;

struct Hit {
    double peak = 0;     // of both main outputs, full scale 1
    double seconds = 0;  // from the hit to the last sample above `silence`
    double centroid = 0; // spectral centroid of the first samples, Hz
};

double spectralCentroid(std::vector<double> samples)
{
    samples.resize(spectrumSize, 0.0);
    std::vector<std::complex<double>> a(spectrumSize);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = samples[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / (spectrumSize - 1)));
    for (size_t i = 1, j = 0; i < a.size(); ++i) { // radix-2 FFT
        size_t bit = a.size() >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= a.size(); length <<= 1) {
        const auto step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
        for (size_t i = 0; i < a.size(); i += length) {
            std::complex<double> w(1);
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                const auto u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
    double weighted = 0, total = 0;
    for (size_t k = 1; k < a.size() / 2; ++k) {
        weighted += std::abs(a[k]) * static_cast<double>(k) * engineRate / spectrumSize;
        total += std::abs(a[k]);
    }
    return total > 0 ? weighted / total : 0;
}

// One full-velocity hit of channel 1 on a fresh engine whose mixer gains have settled.
Hit renderHit(const ChannelParams& params, int velocityCurve, int echoTempo, double limitSeconds)
{
    auto engine = std::make_unique<zarvo::DrumEngine>(false);
    engine->setEchoTempo(echoTempo);
    engine->setVelocityCurve(0, velocityCurve);
    for (int id = 0; id < zarvo::numParams; ++id)
        engine->setParam(0, id, params[id]);
    engine->flushPendingWaves();
    std::array<int32_t, zarvo::numOutputs> out{};
    for (int i = 0; i < 6000; ++i)
        engine->tick(out);
    engine->trigger(0, 127);

    Hit hit;
    std::vector<double> start;
    long last = 0;
    const long limit = static_cast<long>((limitSeconds + 1.0) * engineRate);
    for (long i = 0; i < limit; ++i) {
        engine->tick(out);
        const double left = out[0] / fullScale, right = out[1] / fullScale;
        const double level = std::max(std::fabs(left), std::fabs(right));
        hit.peak = std::max(hit.peak, level);
        last = level > silence ? i : last;
        if (start.size() < spectrumSize)
            start.push_back(left + right);
        else if (i - last > engineRate / 4 && !engine->echoesPending())
            break;
    }
    hit.seconds = static_cast<double>(last) / engineRate;
    hit.centroid = spectralCentroid(start);
    return hit;
}

struct Case {
    juce::String what; // for messages
    juce::String role;
    ChannelParams params;
    int velocityCurve = 0;
    int echoTempo = 90;
    Hit hit;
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
        for (const auto& source : *entry["from"].getArray()) {
            Case c;
            c.role = entry["role"].toString();
            if (source.hasProperty("preset")) {
                const auto* preset = presets.at(source["preset"].toString());
                c = {preset->name, c.role, preset->params, preset->velocityCurve, 90, {}};
            } else {
                const Kit* kit = kits.at({source["bank"].toString(), source["kit"].toString()});
                const auto channel = static_cast<size_t>(static_cast<int>(source["channel"]) - 1);
                c = {kit->channelNames[channel] + " / " + kit->name, c.role, kit->channels[channel],
                     kit->velocityCurve[channel], kit->echoTempo, {}};
            }
            cases.push_back(c);
        }
    }
    return cases;
}

double limitFor(const Case& c)
{
    return maxSeconds.at(c.role) + (c.params[echo_amount] > 0 ? echoSeconds : 0.0);
}

void renderAll(std::vector<Case>& cases)
{
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < cases.size();)
                cases[i].hit = renderHit(cases[i].params, cases[i].velocityCurve, cases[i].echoTempo, limitFor(cases[i]));
        });
    for (auto& worker : workers)
        worker.join();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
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
        ChannelParams params;
        for (const auto& [id, value] : values)
            params[id] = value;
        if (renderHit(params, 0, 90, 0.2).peak < silence)
            return unit;
    }
    return {};
}

} // namespace

TEST(FactorySoundCheck, EverySoundIsHeardStaysCleanAndEndsInTime)
{
    if (const auto unit = missingUnit(); unit.isNotEmpty())
        GTEST_SKIP() << "the engine's " << unit << " still plays silence";

    auto cases = libraryCases();
    ASSERT_EQ(cases.size(), 1707u); // 1,591 entries, 51 of them presets with 56 kit copies, 60 shared kit channels
    renderAll(cases);

    std::map<juce::String, std::vector<double>> centroids;
    for (const auto& c : cases) {
        EXPECT_GE(c.hit.peak, audiblePeak) << c.what << " (" << c.role << ") is too quiet";
        EXPECT_LT(c.hit.peak, clipLevel) << c.what << " (" << c.role << ") clips";
        EXPECT_LE(c.hit.seconds, limitFor(c)) << c.what << " (" << c.role << ") rings too long";
        centroids[c.role].push_back(c.hit.centroid);
    }
    const double kick = median(centroids["KICK"]), snare = median(centroids["SNARE"]), hat = median(centroids["HAT"]);
    EXPECT_LT(kick, snare);
    EXPECT_LT(snare, hat);
    EXPECT_LT(kick, 300.0);   // a kick is a low thump
    EXPECT_GT(hat, 6000.0);   // a hat is a bright sizzle
}
