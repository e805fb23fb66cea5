#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui {

// The two fonts every text of the editor uses. The faces are compiled into the program and
// loaded once per process on first use.

// Barlow Condensed: SemiBold when bold, else Medium. Its digits are tabular (all one width),
// so values do not shift sideways while they change.
juce::Font textFont(float height, bool bold, float kerning);

// Michroma, the display face of titles, numbers and codes.
juce::Font displayFont(float height, float kerning);

} // namespace ui
