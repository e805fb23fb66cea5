#pragma once

#include "Voice.h"

#include "tools/analysis/Fingerprint.h"
#include "tools/analysis/HitMeasures.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zarvo::factory {

// Everything that decides one drawn sound: its role template, its place in the kit, the
// kit's variation and the seed of its own random source. `shape` runs after the template,
// for what a named kit or preset gives.
struct VoiceRequest {
    Flavour flavour = Flavour::electronic;
    Slot slot{Role::kick};
    Variation variation = Variation::none;
    uint64_t seed = 0;
    int echoTempo = 90;
    std::function<void(Voice&, Random&)> shape;
    bool exact = false; // `shape` gives every value: played as it is, neither checked nor levelled
    std::optional<double> loudness; // levelled to this (LUFS) instead of its role's target
};

// One draw of a request, levelled to its role's target and measured there.
struct CheckedDraw {
    Voice voice;
    analysis::HitMeasures hit;          // at the voice's level
    analysis::Fingerprint print;
    double fullLoudness = 0;            // at level 50
    std::vector<std::string> failures;  // the role's bounds it breaks
};
CheckedDraw checkedDraw(const VoiceRequest& request, Random& random);

// A voice that keeps its role's bounds at its role's loudness: drawn, rendered and measured;
// a draw that breaks a bound is drawn again, and the kept one's level is set so that a hit
// at velocity 127 meets the role's loudness target. When no draw keeps every bound, the
// draw that breaks the fewest is kept. The result depends on the request alone.
CheckedDraw voiceFor(const VoiceRequest& request);

// What the library already holds: each sound's role and fingerprint.
using HeardSounds = std::vector<std::pair<Role, analysis::Fingerprint>>;

// voiceFor of every request, on up to `threads` threads; then, in request order, a voice
// that sounds like one heard before is drawn again from a new seed: first while it is a
// close sibling of a sound of its role (under twice the twin distance), in the last rounds
// only while it is a twin of any sound. The kept voices are added to `heard`.
std::vector<Voice> voiceAll(const std::vector<VoiceRequest>& requests, unsigned threads, HeardSounds& heard);

// The level that moves a hit measured at `level` to `target` LUFS, within 1..50.
int levelFor(int level, double measured, double target);

} // namespace zarvo::factory
