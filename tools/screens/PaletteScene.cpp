// The current palette as numbered swatches.
#include "Scene.h"
#include "ui/Theme.h"

namespace {

// Draws the theme's colours as a grid of 48-pixel cells, nine to a row, and registers the drawing
// as the scene "palette". Each index gives its own cell: 10 lands in column 1 of row 1. The image
// holds three rows, so indices 0 to 26 fit.
juce::Image renderPalette(screens::Setup&)
{
    constexpr int cell = 48;
    juce::Image image(juce::Image::ARGB, cell * 9, cell * 3, true);
    juce::Graphics g(image);
    const auto& colours = ui::theme::colours();
    for (int n = 0; n < ui::theme::numColours; ++n) {
        const auto area = juce::Rectangle<int>((n % 9) * cell, (n / 9) * cell, cell, cell);
        g.setColour(juce::Colours::grey);
        g.fillRect(area);
        g.setColour(colours[static_cast<size_t>(n)]);
        g.fillRect(area.reduced(2));
        g.setColour(colours[static_cast<size_t>(n)].contrasting());
        g.drawText(juce::String(n), area, juce::Justification::centred);
    }
    return image;
}

const screens::Registrar scene("palette", renderPalette);

} // namespace
