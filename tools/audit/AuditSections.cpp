/*
 * Prints the sections of a library audit and collects its pass or fail lines. renderSounds comes
 * first: it renders and measures each distinct source once, and the sections on roles, snares,
 * hats, twins and calibration reuse those results. The kit sections work from the library cases
 * instead and do their own measuring where they need it. Sections given a Summary add their
 * verdicts to it, so printSummary belongs after them. Heavy work runs in parallel into one slot
 * per item, while the printing stays on the calling thread, which keeps the output in order.
 */
#include "tools/audit/AuditSections.h"

#include "tools/analysis/KitPeaks.h"
#include "tools/analysis/LibraryTargets.h"
#include "tools/analysis/ParallelFor.h"
#include "tools/analysis/RoleBounds.h"
#include "tools/analysis/Spread.h"
#include "tools/analysis/TunedKey.h"
#include "tools/audit/AuditStatistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace zarvo::audit {

namespace {

constexpr size_t closestListed = 15;
// Close siblings are counted up to twice the twin distance, so the count includes twins of the
// same role.
constexpr double siblingDistanceDb = 2 * analysis::twinDistanceDb;

// All three values are passed as doubles, so counts need %.0f rather than %d. A pattern may use
// fewer than three; the rest are ignored.
std::string format(const char* pattern, double a, double b = 0, double c = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// A role the bounds do not know renders as long as the longest one.
double renderSeconds(const std::string& role, const ChannelParams& params)
{
    // Matches the 8 s of FX, the longest in the role table; raise it if a role gets a longer
    // limit. With the spare second a dry hit renders for 9 s.
    static const analysis::RoleBounds longest{.role = "", .maxSeconds = 8.0};
    const auto* bounds = analysis::roleBounds(role);
    return analysis::renderSeconds(bounds != nullptr ? *bounds : longest, params);
}

analysis::StereoTake renderOne(const analysis::ChannelSound& sound, const std::string& role)
{
    return analysis::renderHit(sound, renderSeconds(role, sound.params));
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string text;
    for (const auto& t : texts)
        text += (text.empty() ? "" : "; ") + t;
    return text;
}

std::vector<analysis::NamedHit> hatsOf(const std::vector<RenderedSound>& sounds)
{
    std::vector<analysis::NamedHit> hats;
    for (const auto& s : sounds)
        if (s.source->role == "HAT")
            hats.push_back({s.source->name, s.hit});
    return hats;
}

} // namespace

// The results point into `cases.sources`, so the cases must outlive them and their sources must
// not move.
std::vector<RenderedSound> renderSounds(const library::LibraryCases& cases, unsigned jobs)
{
    std::vector<RenderedSound> rendered;
    // Only sources marked as first are taken, which keeps repeats out of the counts and the twin
    // search.
    for (const auto& source : cases.sources)
        if (source.first)
            rendered.push_back({&source, analysis::hasEcho(source.sound.params), {}, {}});
    // The vector has its final size before the threads start, so no element moves and each index
    // writes only to its own. Hit and fingerprint come from the same take, which saves a second
    // render.
    analysis::parallelFor(rendered.size(), jobs, [&](size_t i) {
        const auto take = renderOne(rendered[i].source->sound, rendered[i].source->role);
        rendered[i].hit = analysis::measureHit(take);
        rendered[i].print = analysis::fingerprintOf(take);
    });
    return rendered;
}

void printRoles(const FactoryLibrary& library, const std::vector<RenderedSound>& sounds)
{
    std::printf("== Roles: one hit at velocity 127, centre pan, engine rate\n\n");
    for (const auto& roleName : library.roles()) {
        const std::string role = roleName.toStdString();
        const auto* bounds = analysis::roleBounds(role);
        std::vector<analysis::HitMeasures> hits;
        int outside = 0;
        for (const auto& s : sounds)
            if (s.source->role == role) {
                hits.push_back(s.hit);
                // A role without bounds never counts as outside, so all its sounds show as within
                // bounds and its target prints as 0.
                outside += bounds != nullptr && !analysis::boundFailures(*bounds, s.hit, s.echo).empty() ? 1 : 0;
            }
        std::vector<double> loudness;
        for (const auto& h : hits)
            loudness.push_back(h.loudness);
        const auto spread = analysis::spreadOf(loudness);
        std::printf("%s", spreadTable(role, hits).c_str());
        // The outside count cannot exceed the number of hits, so the unsigned subtraction does not
        // wrap. A role without sounds prints 0 % instead of dividing by zero.
        std::printf("  loudness spread 5-95 %%: %.1f dB (target %.0f LUFS); within bounds %zu of %zu (%.1f %%)\n\n",
                    spread.high - spread.low, bounds != nullptr ? bounds->loudness : 0.0, hits.size() - outside,
                    hits.size(), hits.empty() ? 0.0 : 100.0 * static_cast<double>(hits.size() - outside) / hits.size());
    }
}

void printOutside(const std::vector<RenderedSound>& sounds)
{
    std::printf("== Sounds outside their role's bounds\n\n");
    for (const auto& s : sounds) {
        const auto* bounds = analysis::roleBounds(s.source->role);
        if (bounds == nullptr)
            continue;
        const auto failures = analysis::boundFailures(*bounds, s.hit, s.echo);
        if (!failures.empty())
            std::printf("  %-7s %-36s %s\n", s.source->role.c_str(), s.source->label.c_str(), joined(failures).c_str());
    }
    std::printf("\n");
}

void printSnaresAndHats(const std::vector<RenderedSound>& sounds, Summary& summary)
{
    // Dereferenced without a test because the role table has a SNARE entry; renaming or removing
    // that entry would break this line.
    const auto& snareBounds = *analysis::roleBounds("SNARE");
    int snares = 0, thin = 0, dull = 0;
    std::vector<double> presence;
    for (const auto& s : sounds)
        if (s.source->role == "SNARE") {
            ++snares;
            // Thin and dull are counted apart, so one snare can be in both and the two counts must
            // not be added up.
            thin += s.hit.presenceShare < snareBounds.presenceShareMin ? 1 : 0;
            dull += s.hit.centroidHz < snareBounds.centroidMin ? 1 : 0;
            presence.push_back(s.hit.presenceShare);
        }
    std::printf("== Snares: crack\n\n  %d snares; median share at 1.5-6 kHz %.2f; %d under %.0f %% there, %d centred under %.0f Hz\n\n",
                snares, analysis::spreadOf(presence).median, thin, 100 * snareBounds.presenceShareMin, dull,
                snareBounds.centroidMin);
    // The limits in these labels are fixed text while the tests use the role table, so a changed
    // bound needs its label changed too. Labels are printed as plain strings and take a single
    // percent sign, whereas patterns for format need it doubled.
    summary.add("every snare: >= 10 % at 1.5-6 kHz", format("%.0f of %.0f", snares - thin, snares), thin == 0);
    summary.add("every snare: centroid >= 1.5 kHz", format("%.0f of %.0f", snares - dull, snares), dull == 0);

    const auto hats = hatsOf(sounds);
    const auto f = analysis::hatFigures(hats);
    int bright = 0, bare = 0;
    for (const auto& hat : hats) {
        // These two limits only feed the printed paragraph; no summary line depends on them.
        bright += hat.hit.centroidHz > 14000 ? 1 : 0;
        bare += hat.hit.presenceShare < 0.05 ? 1 : 0;
    }
    std::printf("== Hats: body\n\n  %d closed, %d open; closed median centroid %.0f Hz; %.0f %% of hats with %.0f %% or more at "
                "1.5-6 kHz; %d hats centred above 14 kHz, %d with under 5 %% at 1.5-6 kHz\n"
                "  median decay to -60 dB: closed %.2f s, open %.2f s\n\n",
                f.closed, f.open, f.closedCentroidMedian, 100 * f.withPresence, 100 * analysis::hatPresenceMin, bright, bare,
                f.closedDecayMedian, f.openDecayMedian);
    summary.add("closed hats: median centroid 8-12 kHz", format("%.0f Hz", f.closedCentroidMedian),
                f.closedCentroidMedian >= analysis::closedHatCentroidMin && f.closedCentroidMedian <= analysis::closedHatCentroidMax);
    summary.add(">= 80 % of hats: >= 10 % at 1.5-6 kHz", format("%.0f %%", 100 * f.withPresence),
                f.withPresence >= analysis::hatsWithPresenceMin);
    summary.add("open hats: median decay >= 2 x closed", format("%.2f s against %.2f s", f.openDecayMedian, f.closedDecayMedian),
                f.openDecayMedian >= analysis::openHatDecayRatio * f.closedDecayMedian);
}

// Checks the pitched voices of the kits in the "Tuned" category against the key in the kit's name,
// listing each one that is off.
void printTunedKits(const library::LibraryCases& cases, Summary& summary)
{
    std::printf("== Tuned kits: pitched voices in the kit's key\n\n");
    int kits = 0, voices = 0, off = 0, gongs = 0, gongsOff = 0;
    for (const auto& k : cases.kits) {
        if (k.category != "Tuned")
            continue;
        ++kits;
        const auto key = analysis::keyOfKitName(k.kit->name.toStdString());
        for (size_t c = 0; c < 6; ++c) {
            // Unpitched channels are left out of the total as well, so they neither help nor hurt
            // the verdict.
            if (!analysis::isPitchedRole(k.roles[c]))
                continue;
            ++voices;
            const int pitch = k.kit->channels[c][param::tone_pitch];
            // Gongs are a subset of the voices already counted, told by the channel's name, and
            // get their own figures beside the totals.
            const bool gong = k.kit->channelNames[c].contains("GONG");
            gongs += gong ? 1 : 0;
            // If the name gives no key, every pitched voice of that kit counts as off and is
            // listed with that reason.
            if (key && analysis::isInKey(pitch, *key))
                continue;
            ++off;
            gongsOff += gong ? 1 : 0;
            // A pitch step of 121 prints as MIDI 60.5, a quarter tone above 60.
            std::printf("  %-20s %-16s pitch step %d (MIDI %.1f) %s\n", k.kit->name.toRawUTF8(), k.kit->channelNames[c].toRawUTF8(),
                        pitch, pitch / 2.0, key ? "outside the key" : "in a kit whose name gives no key");
        }
    }
    std::printf("  %d tuned kits, %d pitched voices, %d off their key; gongs %d, %d off\n\n", kits, voices, off, gongs, gongsOff);
    summary.add("tuned kits: every pitched voice in key", format("%.0f of %.0f (gongs %.0f off)", voices - off, voices, gongsOff),
                off == 0);
}

void printTwins(const std::vector<RenderedSound>& sounds, Summary& summary)
{
    // Filled in the order of `sounds`, so the indices in a pair can be used on `sounds` directly.
    // The pointers borrow the fingerprints, and the vector must not change while they are in use.
    std::vector<const analysis::Fingerprint*> prints;
    for (const auto& s : sounds)
        prints.push_back(&s.print);
    // Both the list of closest pairs and the closest figure in the summary rely on the pairs
    // coming nearest first.
    const auto pairs = analysis::pairsCloserThan(prints, 3.0, 4);
    std::printf("== Near twins: fingerprint distance (RMS dB over the heard cells of the log spectrum over time); twins "
                "under %.2f dB\n\n", analysis::twinDistanceDb);
    int twins = 0;
    std::map<std::string, int> siblings;
    for (const auto& p : pairs) {
        // Twins count across roles, siblings only within one role. A pair of snares under the twin
        // distance therefore raises both counts.
        twins += p.distance < analysis::twinDistanceDb ? 1 : 0;
        if (p.distance < siblingDistanceDb && sounds[p.first].source->role == sounds[p.second].source->role)
            ++siblings[sounds[p.first].source->role];
    }
    std::printf("  closest pairs:\n");
    for (size_t i = 0; i < pairs.size() && i < closestListed; ++i) {
        const auto& a = *sounds[pairs[i].first].source;
        const auto& b = *sounds[pairs[i].second].source;
        std::printf("  %5.2f dB  %-7s %-34s ~ %-7s %s%s\n", pairs[i].distance, a.role.c_str(), a.label.c_str(), b.role.c_str(),
                    b.label.c_str(), pairs[i].distance < analysis::twinDistanceDb ? "  (twins)" : "");
    }
    std::printf("  %d pairs of twins; close siblings (same role, under %.1f dB):", twins, siblingDistanceDb);
    for (const auto& [role, count] : siblings)
        std::printf(" %s %d", role.c_str(), count);
    std::printf("\n\n");
    // With no pair found the closest distance reads 3.0, the search's limit, so it then means at
    // least that far apart.
    summary.add("no two library sounds under the twin distance",
                format("%.0f pairs under %.2f dB, closest %.2f dB", twins, analysis::twinDistanceDb,
                       pairs.empty() ? 3.0 : pairs.front().distance),
                twins == 0);
}

// Measures every kit in parallel, then prints from the finished peaks. There must be at least one
// kit, because the highest values are read straight from max_element.
void printKits(const library::LibraryCases& cases, unsigned jobs, Summary& summary)
{
    std::vector<analysis::KitPeaks> peaks(cases.kits.size());
    analysis::parallelFor(cases.kits.size(), jobs, [&](size_t i) {
        const auto& k = cases.kits[i];
        // The views borrow the role strings of the kit in `cases`, which stays alive throughout
        // the call.
        std::array<std::string_view, 6> roles;
        for (size_t c = 0; c < 6; ++c)
            roles[c] = k.roles[c];
        peaks[i] = analysis::measureKitPeaks(k.sounds(), k.kit->echoTempo, analysis::playedSets(roles));
    });
    std::printf("== Kits at the host output (%d and %d Hz, %zu hit moments, the highest of all): velocity 127\n\n",
                analysis::hostRates[0], analysis::hostRates[1], analysis::hitMoments.size());
    std::vector<double> played, six;
    int over = 0, sixFull = 0;
    for (size_t i = 0; i < cases.kits.size(); ++i) {
        // A kit with no played set gets -200. That can never exceed the ceiling, so the branch
        // below that reads `loudest->set` is reached only with a valid pointer.
        const auto* loudest = analysis::loudestSet(peaks[i]);
        const double p = loudest != nullptr ? loudest->peakDb : -200.0;
        played.push_back(p);
        six.push_back(peaks[i].allSixDb);
        sixFull += peaks[i].allSixDb >= analysis::clipDb ? 1 : 0;
        // A peak exactly at the ceiling is still kept; only a higher one is listed and counted.
        if (p > analysis::playedCeilingDb) {
            ++over;
            juce::StringArray names;
            // Turns the set's bits back into channel names: set 5 is binary 000101 and names
            // channels 0 and 2.
            for (size_t c = 0; c < 6; ++c)
                if ((loudest->set >> c) & 1u)
                    names.add(cases.kits[i].kit->channelNames[c]);
            std::printf("  over %.1f dBFS: %s / %s, %s: %.2f dBFS\n", analysis::playedCeilingDb, cases.kits[i].bank.c_str(),
                        cases.kits[i].kit->name.toRawUTF8(), names.joinIntoString(" + ").toRawUTF8(), p);
        }
    }
    const auto playedSpread = analysis::spreadOf(played), sixSpread = analysis::spreadOf(six);
    std::printf("  played sets (kick with each channel; kick, snare or clap, hat or cymbal): loudest per kit median %.2f, "
                "5-95 %% %.2f .. %.2f, highest %.2f dBFS; %d of %zu kits over %.1f dBFS\n",
                playedSpread.median, playedSpread.low, playedSpread.high, *std::max_element(played.begin(), played.end()), over,
                played.size(), analysis::playedCeilingDb);
    // Sorts indices instead of the peaks themselves, so that each peak can still be matched to its
    // kit's name.
    std::vector<size_t> order(cases.kits.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return played[a] > played[b]; });
    std::printf("  loudest played:");
    for (size_t i = 0; i < order.size() && i < 5; ++i)
        std::printf("%s %s %.2f", i == 0 ? "" : ",", cases.kits[order[i]].kit->name.toRawUTF8(), played[order[i]]);
    std::printf("\n  all six at once (a figure, not a bound): median %.2f, 5-95 %% %.2f .. %.2f, highest %.2f dBFS; "
                "%d of %zu kits at full scale, unclipped sum\n  kits by all-six peak:",
                sixSpread.median, sixSpread.low, sixSpread.high, *std::max_element(six.begin(), six.end()), sixFull, six.size());
    // Seven edges make eight groups, the first and last open-ended. Each group includes its lower
    // edge but not its upper one, so every kit falls in exactly one: -0.5 goes to -1..0, and 0
    // itself to 0..1.
    constexpr std::array<double, 7> edges{-6, -3, -1, 0, 1, 2, 3};
    for (size_t e = 0; e <= edges.size(); ++e) {
        const double lo = e == 0 ? -1e9 : edges[e - 1], hi = e == edges.size() ? 1e9 : edges[e];
        const auto n = std::count_if(six.begin(), six.end(), [&](double p) { return p >= lo && p < hi; });
        if (e == 0)
            std::printf(" under %.0f: %ld;", hi, static_cast<long>(n));
        else if (e == edges.size())
            std::printf(" %.0f and over: %ld\n\n", lo, static_cast<long>(n));
        else
            std::printf(" %.0f..%.0f: %ld;", lo, hi, static_cast<long>(n));
    }
    summary.add("played sets at or under -0.5 dBFS at the host output",
                format("%.0f kits over; highest %.2f dBFS", over, *std::max_element(played.begin(), played.end())), over == 0);
}

// Renders the six channels of the first kit one by one and compares their loudness with that of
// channel 0, which is taken as the kick whatever its role says. The list of kits must not be
// empty.
void printDefaultKit(const library::LibraryCases& cases, Summary& summary)
{
    const auto& k = cases.kits.front();
    const auto sounds = k.sounds();
    std::array<double, 6> loudness{};
    for (size_t c = 0; c < 6; ++c)
        loudness[c] = analysis::measureHit(renderOne(sounds[c], k.roles[c])).loudness;
    std::printf("== Default kit %s: loudness (LUFS) against its kick\n\n", k.kit->name.toRawUTF8());
    double snare = 0, tom = 0;
    for (size_t c = 0; c < 6; ++c) {
        const double diff = loudness[c] - loudness[0];
        std::printf("  %-8s %-6s %6.1f  %+5.1f dB\n", k.kit->channelNames[c].toRawUTF8(), k.roles[c].c_str(), loudness[c], diff);
        // Keeps the largest distance in either direction, so a snare that is too loud counts like
        // one too quiet. Toms at -3.2 and +1.5 dB give 3.2, within the limit of 4. A kit without
        // the role stays at 0 and passes.
        snare = k.roles[c] == "SNARE" ? std::max(snare, std::fabs(diff)) : snare;
        tom = k.roles[c] == "TOM" ? std::max(tom, std::fabs(diff)) : tom;
    }
    std::printf("\n");
    summary.add("default kit: snare within 3 dB of the kick", format("%.1f dB", snare), snare <= analysis::defaultSnareWithinDb);
    summary.add("default kit: toms within 4 dB of the kick", format("%.1f dB at most", tom), tom <= analysis::defaultTomWithinDb);
}

// Prints the verdicts in the order the sections added them.
void printSummary(const Summary& summary)
{
    std::printf("== Library bounds\n\n");
    for (const auto& line : summary.lines)
        std::printf("  %-55s %-40s %s\n", line.bound.c_str(), line.figure.c_str(), line.kept ? "kept" : "NOT KEPT");
}

// Shows how far the fingerprint moves for the smallest pitch change, as a yardstick for the twin
// distance. It only prints and adds no verdict.
void printCalibration(const std::vector<RenderedSound>& sounds, unsigned jobs)
{
    // The nearer of a quarter tone up and down.
    std::vector<double> shifted(sounds.size());
    analysis::parallelFor(sounds.size(), jobs, [&](size_t i) {
        // Stays at 1e9 if neither neighbouring pitch is in range, which would show up plainly in
        // the table.
        double nearest = 1e9;
        for (const int step : {-1, 1}) {
            // A copy, since the source is shared with the other sections and threads and has to
            // keep its pitch.
            auto sound = sounds[i].source->sound;
            const int pitch = sound.params[param::tone_pitch] + step;
            // At either end of the pitch range just one neighbour is left to try: pitch 0 is
            // compared with pitch 1 alone.
            if (pitch < 0 || pitch > paramInfo(param::tone_pitch).maximum)
                continue;
            sound.params[param::tone_pitch] = pitch;
            // Each step renders the sound anew, so a sound costs up to two renders here; its own
            // fingerprint is reused from renderSounds.
            nearest = std::min(nearest, analysis::fingerprintDistance(sounds[i].print,
                                                                      analysis::fingerprintOf(renderOne(sound, sounds[i].source->role))));
        }
        shifted[i] = nearest;
    });
    std::printf("== A quarter tone up or down: fingerprint distance to the sound itself, by role\n"
                "   (tone carried: mix 20 or more; twins are under %.2f dB)\n\n", analysis::twinDistanceDb);
    std::map<std::string, std::vector<double>> byRole;
    size_t lowest = 0;
    bool any = false;
    for (size_t i = 0; i < sounds.size(); ++i) {
        const bool carried = sounds[i].source->sound.params[param::mix] >= 20;
        // Sounds with a mix under 20 go in a group of their own, because a pitch change in a faint
        // tone would pull down the figures of the role.
        byRole[sounds[i].source->role + (carried ? "" : " (tone under half)")].push_back(shifted[i]);
        // The first carried sound is accepted without a comparison, since `lowest` starts at index
        // 0 and that sound may not carry its tone.
        if (carried && (!any || shifted[i] < shifted[lowest])) {
            lowest = i;
            any = true;
        }
    }
    // A group exists only once a value has been added to it, so its minimum can be read without a
    // test for empty.
    for (auto& [role, values] : byRole) {
        const auto s = analysis::spreadOf(values);
        std::printf("  %-26s %4zu sounds  lowest %5.2f  5 %% %5.2f  median %5.2f dB\n", role.c_str(), values.size(),
                    *std::min_element(values.begin(), values.end()), s.low, s.median);
    }
    if (any)
        std::printf("\n  lowest where the tone is carried: %.2f dB (%s)\n", shifted[lowest], sounds[lowest].source->label.c_str());
}

} // namespace zarvo::audit
