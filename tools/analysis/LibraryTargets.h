#pragma once

#include "tools/analysis/HitMeasures.h"

#include <string>
#include <string_view>
#include <vector>

namespace zarvo::analysis {

// What the factory library as a whole must keep, beyond each sound's role bounds; the
// generator voices for them, the content audit reports them and the sound check holds them.

// The channel sets a drummer plays at once (KitPeaks' playedSets), at velocity 127 at any
// hit moment and either host rate, peak at most here.
inline constexpr double playedCeilingDb = -0.5;

// The default kit (the first of the first bank) with its given kick: its snare's loudness
// within 3 dB of the kick's, its toms' within 4 dB.
inline constexpr double defaultSnareWithinDb = 3.0;
inline constexpr double defaultTomWithinDb = 4.0;

// Hats: the closed ones centred between 8 and 12 kHz (median), four in five of all hats
// with a tenth of their power at 1.5..6 kHz, where the chick lives, and open hats ringing
// on: their median decay at least twice the closed ones'.
inline constexpr double closedHatCentroidMin = 8000;
inline constexpr double closedHatCentroidMax = 12000;
inline constexpr double hatPresenceMin = 0.10;
inline constexpr double hatsWithPresenceMin = 0.80;
inline constexpr double openHatDecayRatio = 2.0;

// A hat is open when its name says so ("OPEN HAT", "HALF OPEN HAT", "TRASH HAT OPEN").
bool isOpenHat(std::string_view name);

struct HatFigures {
    int closed = 0;
    int open = 0;
    double closedCentroidMedian = 0;
    double withPresence = 0;      // share of all hats at hatPresenceMin or more
    double closedDecayMedian = 0;
    double openDecayMedian = 0;
};

struct NamedHit {
    std::string name;
    HitMeasures hit;
};

HatFigures hatFigures(const std::vector<NamedHit>& hats);

// The bounds the figures break, as short texts; empty when they keep them all.
std::vector<std::string> hatFailures(const HatFigures& figures);

} // namespace zarvo::analysis
