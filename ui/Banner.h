#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ui {

// The product's banner in the theme's foreground colour, at the area's position and width
// (its height follows from the picture's proportions). Draws nothing when the picture is
// missing from the build.
void drawBanner(juce::Graphics& g, juce::Rectangle<float> area);

// How the banner is made, exposed for tests.
namespace banner {

// The picture as an alpha mask: each pixel's place on the line from the artwork's red
// (185, 3, 26) to white, so the red becomes 0 and the white lettering 255.
juce::Image maskFromPicture(const juce::Image& picture);

// The process-wide mask of the embedded picture (invalid when there is none).
const juce::Image& mask();

// The width in physical pixels the mask is scaled to for an area width at a display
// scale: at least 16, at most the mask's own width.
int targetWidth(float areaWidth, float scale);

// The mask scaled to that width, cached until a call asks for another width.
const juce::Image& scaledMask(int width);

} // namespace banner
} // namespace ui
