#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarvo::analysis {

// The key a tuned kit plays in, as its name ends: "C", "F#MIN".
struct TunedKey {
    int root = 0; // pitch class, 0 = C
    bool minor = false;
};

std::string keyText(const TunedKey& key);

// The key a kit's name ends with, or none.
std::optional<TunedKey> keyOfKitName(std::string_view name);

// Roles whose tone plays a note, and so plays the kit's key in a tuned kit.
bool isPitchedRole(std::string_view role);

// Whether a tone_pitch (MIDI note x 2) is a note of the key's scale (major, or natural
// minor): no quarter tone, no note outside the scale.
bool isInKey(int tonePitch, const TunedKey& key);

} // namespace zarvo::analysis
