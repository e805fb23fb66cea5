#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace ui {

// Drawing shared by the level views and the filter-curve view: the frame with its title,
// axis labels under grid lines, and a marker whose label keeps clear of the curve.

struct PlotFrame {
    juce::Rectangle<float> plot;   // where the curve goes
    juce::Rectangle<float> labels; // the strip for the axis labels below it
};

// The curve's y at an x of the plot; what a marker label must not cover.
using CurveYFunction = std::function<float(float)>;

// A palette colour with its alpha byte replaced by a fraction (0 at or below 0, 255 at or
// above 1, else rounded).
juce::Colour withAlphaFraction(juce::Colour colour, float alpha);

// The separator line on top, the title right-aligned under it; returns the plot and the
// label strip.
PlotFrame drawPlotFrame(juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& title);

// Palette 1 at alpha 0x24: the colour of grid lines and the level views' base line.
juce::Colour gridColour();

// A label centred under a grid line at x, kept inside the label strip.
void drawAxisLabel(juce::Graphics& g, juce::Rectangle<float> strip, float x, const juce::String& text);

// A vertical grid line across the plot at x (rounded to a pixel) with its label below.
void drawGridColumn(juce::Graphics& g, const PlotFrame& frame, float x, const juce::String& label);

// Where a marker's label goes: the first of above-right, above-left, below-right and
// below-left of the point (each kept inside the plot) that stays clear of the curve; the
// first when none does.
juce::Rectangle<float> markerLabelBox(juce::Rectangle<float> plot, juce::Point<float> point, float width,
                                      const CurveYFunction& curveY);

// A short vertical tick at the point and its label, both in palette 1 at the given alpha.
void drawMarker(juce::Graphics& g, juce::Rectangle<float> plot, juce::Point<float> point, const juce::String& text,
                const CurveYFunction& curveY, float alpha);

} // namespace ui
