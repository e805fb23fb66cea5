#pragma once

#include "tools/analysis/HitMeasures.h"
#include "engine/ChannelParams.h"

#include <string>
#include <string_view>
#include <vector>

namespace zarvo::analysis {

// What a library sound of one role must measure at velocity 127, panned to the centre.
struct RoleBounds {
    std::string_view role;
    double maxSeconds = 1.5;       // decay to -60 dB of a dry hit; an echo adds `echoSeconds`
    double loudness = -14;         // the role's momentary loudness target, LUFS
    double centroidMin = 0;
    double centroidMax = 1e9;
    double lowShareMin = 0;        // below 150 Hz
    double bodyShareMin = 0;       // 150..400 Hz
    double presenceShareMin = 0;   // 1.5..6 kHz
    double fundamentalMin = 0;
    double fundamentalMax = 1e9;
};

inline constexpr double echoSeconds = 3.0;
// How far from its role's target a sound's loudness may lie: a freshly voiced one, and one in
// the library, where the channels of kit sets that would peak too high have come down.
inline constexpr double voicedTolerance = 2.0;
inline constexpr double libraryTolerance = 6.0;
inline constexpr double clipDb = -0.01;          // the processor's clip flag: 0.999 of full scale
inline constexpr double audibleDb = -30.0;

// Whether a sound's echo is heard: it has repeats and a level for them.
bool hasEcho(const ChannelParams& params);

// How long to render a hit of the role: its longest decay, an echo's repeats and a second
// to spare.
double renderSeconds(const RoleBounds& bounds, const ChannelParams& params);

// The bounds of a role by its library name; null for a name that is no role.
const RoleBounds* roleBounds(std::string_view role);

// What every library sound of the role must keep, whatever its kit did to its level: its
// shape (frequency content, fundamental, decay), heard and not clipping. Short texts, one per broken
// bound ("centroid 5120 Hz over 3500"); empty when it keeps them all.
std::vector<std::string> soundFailures(const RoleBounds& bounds, const HitMeasures& hit, bool echo);

// Every bound the hit breaks, as short texts ("centroid 5120 Hz over 3500"); empty when it
// keeps them all. `echo`: the sound has an audible echo; `tolerance`: how far from the
// loudness target it may lie.
std::vector<std::string> boundFailures(const RoleBounds& bounds, const HitMeasures& hit, bool echo,
                                       double tolerance = libraryTolerance);

// The same bounds without loudness: what the sound is, whatever its level.
std::vector<std::string> shapeFailures(const RoleBounds& bounds, const HitMeasures& hit, bool echo);

} // namespace zarvo::analysis
