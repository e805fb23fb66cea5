/*
 * Converts between key names and pitch classes and tests pitches against a scale, with semitones
 * counted from C.
 */
#include "tools/analysis/TunedKey.h"

#include <algorithm>
#include <array>

namespace zarvo::analysis {

namespace {

constexpr std::array<std::string_view, 12> noteNames{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> minor{0, 2, 3, 5, 7, 8, 10};

} // namespace

std::string keyText(const TunedKey& key)
{
    // The double remainder also brings negative roots into 0..11: -1 becomes 11, a B.
    return std::string(noteNames[static_cast<size_t>(((key.root % 12) + 12) % 12)]) + (key.minor ? "MIN" : "");
}

std::optional<TunedKey> keyOfKitName(std::string_view name)
{
    const size_t blank = name.rfind(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    std::string_view word = name.substr(blank + 1);
    TunedKey key;
    // The size test keeps a bare "MIN" from being cut down to an empty note name.
    if (word.size() > 3 && word.substr(word.size() - 3) == "MIN") {
        key.minor = true;
        word.remove_suffix(3);
    }
    const auto it = std::find(noteNames.begin(), noteNames.end(), word);
    if (it == noteNames.end())
        return std::nullopt;
    key.root = static_cast<int>(it - noteNames.begin());
    return key;
}

bool isPitchedRole(std::string_view role)
{
    for (const std::string_view pitched : {"KICK", "SNARE", "TOM", "RIM", "PERC", "BELL"})
        if (role == pitched)
            return true;
    return false;
}

bool isInKey(int tonePitch, const TunedKey& key)
{
    // Two steps make a semitone, so an odd value is a quarter tone.
    if (tonePitch % 2 != 0)
        return false;
    // Pitch 122 is MIDI note 61; against root 9 it is degree 4, which the major scale has and the
    // minor one lacks.
    const int degree = (((tonePitch / 2 - key.root) % 12) + 12) % 12;
    const auto& scale = key.minor ? minor : major;
    return std::find(scale.begin(), scale.end(), degree) != scale.end();
}

} // namespace zarvo::analysis
