// zarvo_content_audit: renders every factory library sound (one hit at velocity 127, centre
// pan) and every factory kit (all six channels hit together) through the engine and prints
// per role the medians and 5-95 % ranges of what it measures, the sounds outside their
// role's bounds, near-duplicate sounds and kits that clip. Reads the embedded documents, or
// the four documents in the folder given as argument.

#include "content/FactoryLibrary.h"
#include "tools/analysis/ParallelFor.h"
#include "tools/analysis/RoleBounds.h"
#include "tools/audit/AuditStatistics.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace zarvo;

struct Rendered {
    std::string role;
    std::string label;
    bool echo = false;
    analysis::HitMeasures hit;
};

// A role the bounds do not know renders as long as the longest one.
double renderSeconds(const std::string& role, const ChannelParams& params)
{
    static const analysis::RoleBounds longest{"", 8.0};
    const auto* bounds = analysis::roleBounds(role);
    return analysis::renderSeconds(bounds != nullptr ? *bounds : longest, params);
}

std::vector<Rendered> renderSounds(const FactoryLibrary& library, unsigned jobs)
{
    const auto& sounds = library.sounds();
    std::vector<Rendered> rendered(sounds.size());
    analysis::parallelFor(sounds.size(), jobs, [&](size_t i) {
        const Sound& sound = sounds[i];
        Rendered& r = rendered[i];
        r.role = sound.role.toStdString();
        r.label = sound.label().toStdString();
        r.echo = analysis::hasEcho(sound.params);
        const int tempo = Kit::defaultEchoTempo;
        const auto take = analysis::renderHit({sound.params, sound.velocityCurve, tempo},
                                              renderSeconds(r.role, sound.params));
        r.hit = analysis::measureHit(take);
    });
    return rendered;
}

void printRoles(const FactoryLibrary& library, const std::vector<Rendered>& rendered)
{
    std::printf("== Roles: one hit at velocity 127, centre pan, engine rate\n\n");
    for (const auto& roleName : library.roles()) {
        const std::string role = roleName.toStdString();
        const auto* bounds = analysis::roleBounds(role);
        std::vector<analysis::HitMeasures> hits;
        int outside = 0;
        for (const auto& r : rendered)
            if (r.role == role) {
                hits.push_back(r.hit);
                outside += bounds != nullptr && !analysis::boundFailures(*bounds, r.hit, r.echo).empty() ? 1 : 0;
            }
        std::vector<double> loudness;
        for (const auto& h : hits)
            loudness.push_back(h.loudness);
        const auto spread = analysis::spreadOf(loudness);
        std::printf("%s", audit::spreadTable(role, hits).c_str());
        std::printf("  loudness spread 5-95 %%: %.1f dB (target %.0f LUFS); within bounds %zu of %zu (%.1f %%)\n\n",
                    spread.high - spread.low, bounds != nullptr ? bounds->loudness : 0.0, hits.size() - outside,
                    hits.size(), hits.empty() ? 0.0 : 100.0 * static_cast<double>(hits.size() - outside) / hits.size());
    }
}

void printOutside(const std::vector<Rendered>& rendered)
{
    std::printf("== Sounds outside their role's bounds\n\n");
    for (const auto& r : rendered) {
        const auto* bounds = analysis::roleBounds(r.role);
        if (bounds == nullptr)
            continue;
        const auto failures = analysis::boundFailures(*bounds, r.hit, r.echo);
        if (failures.empty())
            continue;
        std::string text;
        for (const auto& f : failures)
            text += (text.empty() ? "" : "; ") + f;
        std::printf("  %-7s %-36s %s\n", r.role.c_str(), r.label.c_str(), text.c_str());
    }
    std::printf("\n");
}

void printDuplicates(const std::vector<Rendered>& rendered)
{
    std::printf("== Near duplicates (feature distance under 1)\n\n");
    int pairs = 0;
    for (size_t i = 0; i < rendered.size(); ++i)
        for (size_t j = i + 1; j < rendered.size(); ++j)
            if (rendered[i].role == rendered[j].role && analysis::featureDistance(rendered[i].hit, rendered[j].hit) < 1.0) {
                std::printf("  %-7s %s  ~  %s\n", rendered[i].role.c_str(), rendered[i].label.c_str(), rendered[j].label.c_str());
                ++pairs;
            }
    std::printf("  %d pairs\n\n", pairs);
}

void printKits(const FactoryLibrary& library, unsigned jobs)
{
    std::vector<std::pair<std::string, const Kit*>> kits;
    for (const auto& bank : library.banks())
        for (const auto& entry : bank.kits)
            kits.push_back({bank.name.toStdString() + " / " + entry.kit.name.toStdString(), &entry.kit});
    std::vector<double> peaks(kits.size());
    analysis::parallelFor(kits.size(), jobs, [&](size_t i) {
        const Kit& kit = *kits[i].second;
        std::array<analysis::ChannelSound, 6> channels;
        for (size_t c = 0; c < 6; ++c)
            channels[c] = {kit.channels[c], kit.velocityCurve[c], kit.echoTempo};
        peaks[i] = analysis::measureHit(analysis::renderKitHit(channels, kit.echoTempo, 1.0)).peakDb;
    });
    std::printf("== Kits: all six channels hit together at velocity 127\n\n");
    int clipping = 0;
    for (size_t i = 0; i < kits.size(); ++i)
        if (peaks[i] >= analysis::clipDb) {
            std::printf("  clips: %s (%.2f dBFS)\n", kits[i].first.c_str(), peaks[i]);
            ++clipping;
        }
    const auto spread = analysis::spreadOf(peaks);
    std::printf("  kit peak median %.1f dBFS, 5-95 %% %.1f .. %.1f; %d of %zu kits clip\n", spread.median, spread.low,
                spread.high, clipping, kits.size());
}

std::vector<juce::String> documentsIn(const juce::File& folder)
{
    std::vector<juce::String> documents;
    for (const char* name : {"factory.json", "techno-electro.json", "channels.json", "sounds.json"})
        documents.push_back(folder.getChildFile(name).loadFileAsString());
    return documents;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned jobs = 6;
    juce::String folder;
    for (int i = 1; i < argc; ++i) {
        const juce::String arg(argv[i]);
        if (arg == "--jobs" && i + 1 < argc)
            jobs = static_cast<unsigned>(std::max(1, juce::String(argv[++i]).getIntValue()));
        else if (arg.startsWith("-")) {
            std::fprintf(stderr, "usage: zarvo_content_audit [--jobs N] [resources folder]\n");
            return 2;
        } else
            folder = arg;
    }
    const FactoryLibrary fromFolder = folder.isNotEmpty()
                                          ? FactoryLibrary::fromDocuments(documentsIn(juce::File::getCurrentWorkingDirectory().getChildFile(folder)))
                                          : FactoryLibrary::fromDocuments({});
    const FactoryLibrary& library = folder.isNotEmpty() ? fromFolder : FactoryLibrary::instance();
    if (library.sounds().empty()) {
        std::fprintf(stderr, "zarvo_content_audit: no sound library found\n");
        return 1;
    }
    const auto rendered = renderSounds(library, jobs);
    printRoles(library, rendered);
    printOutside(rendered);
    printDuplicates(rendered);
    printKits(library, jobs);
    return 0;
}
