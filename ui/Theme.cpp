#include "ui/Theme.h"

#include <algorithm>
#include <vector>

namespace ui::theme {
namespace {

// One row per palette entry: red, black, white (ARGB).
constexpr std::array<std::array<juce::uint32, 3>, numColours> table{{
    {0xFFB9031A, 0xFF0B0B0C, 0xFFFFFFFF}, // 0 background; text on filled cells
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFF111111}, // 1 foreground
    {0xFFF6C7CD, 0xFFB8B8BE, 0xFF5C5C63}, // 2 secondary text
    {0xFF8E0214, 0xFF26262A, 0xFFE3E3E6}, // 3 text on filled parts of a silent channel
    {0xFFD98A94, 0xFF808088, 0xFF76767E}, // 4 page details
    {0x59FFFFFF, 0x59FFFFFF, 0x59111111}, // 5 faint lines
    {0x38FFFFFF, 0x38FFFFFF, 0x38111111}, // 6 knob tracks, curve grids
    {0xFF140A0B, 0xFF202024, 0xFF141414}, // 7..13 status strip
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
    {0xFFF6C7CD, 0xFFB8B8BE, 0xFFC4C4C9},
    {0xFF3A2023, 0xFF3A3A40, 0xFF38383C},
    {0xFF6E3238, 0xFF5C5C64, 0xFF64646A},
    {0xFF8A5A5F, 0xFF8C8C94, 0xFF8C8C94},
    {0xFF2A1416, 0xFF303036, 0xFF2C2C2E},
    {0xFF140A0B, 0xFF202024, 0xFF141414}, // 14 popup and alert background
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // 15 popup, alert, label and button text
    {0xFFF6C7CD, 0xFFB8B8BE, 0xFFC4C4C9}, // 16 popup section headers, shortcuts
    {0xFF3A2023, 0xFF3A3A40, 0xFF38383C}, // 17 popup outline and separators
    {0xFFB9031A, 0xFF45454C, 0xFF3A3A3E}, // 18 popup highlight, button face
    {0xFF8A5A5F, 0xFF8C8C94, 0xFF8C8C94}, // 19 disabled popup items
    {0xFF8E0214, 0xFF303036, 0xFF141414}, // 20 tooltip background
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // 21 tooltip text
    {0xFF8E0214, 0xFF45454C, 0xFF141414}, // 22 tooltip outline
    {0xFFFFD84D, 0xFFFFD84D, 0xFFFFD84D}, // 23, 24 status strip
    {0xFF140A0B, 0xFF202024, 0xFF141414},
    {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // 25 combo box background
    {0xFFB9031A, 0xFF0B0B0C, 0xFF111111}, // 26 combo box text
}};

Id clampId(Id id) { return std::clamp(id, red, white); }

const std::array<Palette, 3>& palettes()
{
    static const std::array<Palette, 3> all = [] {
        std::array<Palette, 3> p{};
        for (size_t t = 0; t < 3; ++t)
            for (size_t n = 0; n < numColours; ++n)
                p[t][n] = juce::Colour(table[n][t]);
        return p;
    }();
    return all;
}

struct State {
    Id id = red;
    Palette colours = palettes()[red];
    std::vector<Listener*> listeners;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

juce::String key(Id id)
{
    switch (id) {
        case black: return "black";
        case white: return "white";
        default: return "red";
    }
}

juce::String displayName(Id id)
{
    switch (id) {
        case black: return "Black theme";
        case white: return "White theme";
        default: return "Red theme";
    }
}

Id fromKey(const juce::String& text, Id fallback)
{
    for (Id id : {red, black, white})
        if (text == key(id))
            return id;
    return fallback;
}

const Palette& palette(Id id) { return palettes()[static_cast<size_t>(clampId(id))]; }

Id current() { return state().id; }

const Palette& colours() { return state().colours; }

void set(Id id)
{
    auto& s = state();
    id = clampId(id);
    if (id == s.id)
        return;
    s.id = id;
    s.colours = palette(id);
    // A copy: a listener may remove itself while being told.
    const auto listeners = s.listeners;
    for (auto* listener : listeners)
        listener->themeChanged();
}

void addListener(Listener* listener)
{
    auto& list = state().listeners;
    if (std::find(list.begin(), list.end(), listener) == list.end())
        list.push_back(listener);
}

void removeListener(Listener* listener)
{
    auto& list = state().listeners;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

} // namespace ui::theme
