#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The three colour themes. The current palette is one process-wide table that every
// control, page and view reads when it paints, so a switch recolours everything at the
// next repaint. Message thread only, except the one-time construction of the tables.
namespace ui::theme {

using Id = int;
constexpr Id red = 0;
constexpr Id black = 1;
constexpr Id white = 2;

constexpr int numColours = 27;
using Palette = std::array<juce::Colour, numColours>;

juce::String key(Id id);         // "red", "black", "white"
juce::String displayName(Id id); // "Red theme", ...
Id fromKey(const juce::String& key, Id fallback); // exact, case-sensitive

// The fixed palette of a theme; below 0 gives red, above 2 gives white.
const Palette& palette(Id id);

// The current theme and its palette (red at start).
Id current();
const Palette& colours();
// Palette colour n of the current theme (0..26).
inline juce::Colour colour(int n) { return colours()[static_cast<size_t>(n)]; }

class Listener {
public:
    virtual ~Listener() = default;
    virtual void themeChanged() = 0;
};

// Switches the theme: copies the palette first, then tells every listener in the order
// they registered. Switching to the current theme does nothing.
void set(Id id);
void addListener(Listener* listener);
void removeListener(Listener* listener);

} // namespace ui::theme
