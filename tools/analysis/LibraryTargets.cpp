/*
 * Reduces the measured hats of a library to a few medians and one share, then holds those against
 * the limits declared in the header. hatFigures sorts the hats into open and closed by name and
 * fills a HatFigures; hatFailures reads nothing but that struct, so one set of figures can be both
 * printed and judged.
 */
#include "tools/analysis/LibraryTargets.h"

#include "tools/analysis/Spread.h"

#include <cstdio>

namespace zarvo::analysis {

bool isOpenHat(std::string_view name) { return name.find("OPEN") != std::string_view::npos; }

HatFigures hatFigures(const std::vector<NamedHit>& hats)
{
    HatFigures f;
    std::vector<double> closedCentroids, closedDecays, openDecays;
    int present = 0;
    for (const auto& hat : hats) {
        // Presence is counted over open and closed hats together, unlike the medians below.
        present += hat.hit.presenceShare >= hatPresenceMin ? 1 : 0;
        if (isOpenHat(hat.name)) {
            openDecays.push_back(hat.hit.decaySeconds);
        } else {
            closedCentroids.push_back(hat.hit.centroidHz);
            closedDecays.push_back(hat.hit.decaySeconds);
        }
    }
    f.closed = static_cast<int>(closedCentroids.size());
    f.open = static_cast<int>(openDecays.size());
    // Without closed hats this median is 0, and hatFailures then reports it as under 8000 Hz.
    f.closedCentroidMedian = spreadOf(closedCentroids).median;
    f.closedDecayMedian = spreadOf(closedDecays).median;
    f.openDecayMedian = spreadOf(openDecays).median;
    f.withPresence = hats.empty() ? 0.0 : static_cast<double>(present) / static_cast<double>(hats.size());
    return f;
}

std::vector<std::string> hatFailures(const HatFigures& f)
{
    std::vector<std::string> failures;
    char text[128];
    if (f.closedCentroidMedian < closedHatCentroidMin || f.closedCentroidMedian > closedHatCentroidMax) {
        std::snprintf(text, sizeof text, "closed hats' median centroid %.0f Hz outside %.0f..%.0f", f.closedCentroidMedian,
                      closedHatCentroidMin, closedHatCentroidMax);
        failures.push_back(text);
    }
    if (f.withPresence < hatsWithPresenceMin) {
        std::snprintf(text, sizeof text, "%.0f %% of hats with %.0f %% at 1.5-6 kHz, under %.0f %%", 100 * f.withPresence,
                      100 * hatPresenceMin, 100 * hatsWithPresenceMin);
        failures.push_back(text);
    }
    // The decay rule applies only when there are open hats. With a closed median of 0.15 s, open
    // hats need at least 0.30 s.
    if (f.open > 0 && f.openDecayMedian < openHatDecayRatio * f.closedDecayMedian) {
        std::snprintf(text, sizeof text, "open hats' median decay %.2f s under %.1f x the closed ones' %.2f s",
                      f.openDecayMedian, openHatDecayRatio, f.closedDecayMedian);
        failures.push_back(text);
    }
    return failures;
}

} // namespace zarvo::analysis
