/*
 * Draws many voices per role and flavour, measures each one and reports medians and failure counts
 * as text. The requests are laid out first as consecutive blocks, one block per role and flavour
 * pair. The draws are then rendered in parallel into a vector with the same indexes, and the
 * report walks that vector block by block, so its order does not depend on the threads.
 */
#include "Survey.h"

#include "Voicing.h"

#include "tools/analysis/ParallelFor.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace zarvo::factory {

namespace {

// The report indexes this table by the enum's value, so the rows have to stay in the order of
// Flavour.
const std::array<std::pair<Flavour, const char*>, 8> flavours{{
    {Flavour::acoustic, "acoustic"}, {Flavour::electronic, "electronic"}, {Flavour::industrial, "industrial"},
    {Flavour::percussion, "percussion"}, {Flavour::effects, "effects"}, {Flavour::tuned, "tuned"},
    {Flavour::clean, "clean"}, {Flavour::distorted, "distorted"}}};

// Takes a copy so that sorting leaves the caller's order alone. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The kind of a failure text: its words before the first figure.
std::string kindOf(const std::string& failure)
{
    // A minus sign ends the words too, and the space before the figure stays: "low -12.5" becomes
    // "low ", to which the report appends the count.
    const auto digit = failure.find_first_of("-0123456789");
    return failure.substr(0, digit == std::string::npos ? failure.size() : digit);
}

} // namespace

std::string surveyTemplates(unsigned threads, int drawsPerTemplate, std::string_view onlyRole)
{
    std::vector<VoiceRequest> requests;
    for (size_t r = 0; r < roleNames.size(); ++r)
        for (const auto& [flavour, name] : flavours)
            if (onlyRole.empty() || onlyRole == roleNames[r])
            for (int d = 0; d < drawsPerTemplate; ++d) {
                VoiceRequest request;
                request.flavour = flavour;
                request.slot = Slot{static_cast<Role>(r), d % 2, 2};
                // Roots run through the twelve notes 48 to 59, which is 96 to 118 as tone_pitch.
                if (flavour == Flavour::tuned)
                    request.slot.rootPitch = 2 * (48 + d % 12);
                // Each role and flavour pair has its own block of seeds: role 1 with flavour 2
                // starts at 10 * 1000003 = 10000030. The seed does not depend on onlyRole, so a
                // filtered survey repeats the same draws as the full one.
                request.seed = 1000003ull * (r * 8 + static_cast<size_t>(flavour)) + static_cast<uint64_t>(d);
                requests.push_back(request);
            }
    std::vector<CheckedDraw> draws(requests.size());
    // Each task has its own Random and writes only its own element, so no lock is needed.
    analysis::parallelFor(requests.size(), threads, [&](size_t i) {
        Random random(requests[i].seed);
        draws[i] = checkedDraw(requests[i], random);
    });

    std::string text;
    // With no draws per template the request list is empty, so the loop ends before a step of zero
    // could matter.
    for (size_t i = 0; i < requests.size(); i += static_cast<size_t>(drawsPerTemplate)) {
        int kept = 0, present = 0;
        std::map<std::string, int> kinds;
        std::vector<double> loud, centroid, fundamental, decay, presence;
        for (size_t j = i; j < i + static_cast<size_t>(drawsPerTemplate); ++j) {
            kept += draws[j].failures.empty() ? 1 : 0;
            for (const auto& f : draws[j].failures)
                ++kinds[kindOf(f)];
            loud.push_back(draws[j].fullLoudness);
            centroid.push_back(draws[j].hit.centroidHz);
            fundamental.push_back(draws[j].hit.fundamentalHz);
            decay.push_back(draws[j].hit.decaySeconds);
            presence.push_back(draws[j].hit.presenceShare);
            present += draws[j].hit.presenceShare >= 0.1 ? 1 : 0;
        }
        char line[220];
        std::snprintf(line, sizeof line,
                      "%-7s %-11s kept %2d/%d  at 50: %6.1f LUFS  centroid %6.0f  fund %5.0f  decay %.2f  1.5-6k %.2f (%2d over 0.1) ",
                      std::string(roleName(requests[i].slot.role)).c_str(), flavours[static_cast<size_t>(requests[i].flavour)].second,
                      kept, drawsPerTemplate, median(loud), median(centroid), median(fundamental), median(decay), median(presence), present);
        text += line;
        for (const auto& [kind, count] : kinds)
            text += " [" + kind + std::to_string(count) + "]";
        text += "\n";
        if (!onlyRole.empty())
            for (size_t j = i; j < i + static_cast<size_t>(drawsPerTemplate); ++j) {
                std::snprintf(line, sizeof line, "    %-16s centroid %6.0f 1.5-6k %.2f loud50 %6.1f decay %.2f mix %d nf %d/%d",
                              draws[j].voice.name.c_str(), draws[j].hit.centroidHz, draws[j].hit.presenceShare, draws[j].fullLoudness,
                              draws[j].hit.decaySeconds, draws[j].voice.params[param::mix], draws[j].voice.params[param::noise_filter_type], draws[j].voice.params[param::noise_filter_freq]);
                text += line;
                for (const auto& f : draws[j].failures)
                    text += " [" + f + "]";
                text += "\n";
            }
    }
    return text;
}

} // namespace zarvo::factory
