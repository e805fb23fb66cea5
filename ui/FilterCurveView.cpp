/*
 * Draws a noise filter's response by sampling filterResponse along a logarithmic frequency axis
 * and joining the points into a path. The static functions frequencyX and gainY define the two
 * axes, and the grid, curve and marker share them, so a changed range must also be carried into
 * the fixed grid fractions and the inverse mapping in paint. The owner calls refresh repeatedly;
 * paint reads the parameters afresh and does not use the values refresh remembers.
 */
#include "ui/FilterCurveView.h"

#include "engine/NoiseFilterTypes.h"
#include "engine/ParamInfo.h"
#include "processor/PhysicalValues.h"
#include "processor/ValueFormat.h"
#include "ui/AsciiCase.h"
#include "ui/Context.h"
#include "ui/FilterResponse.h"
#include "ui/PlotDrawing.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {
namespace {

namespace param = zarvo::param;

struct FrequencyLine {
    double hz;
    const char* label;
};
constexpr std::array<FrequencyLine, 3> frequencyLines{{{100.0, "100"}, {1000.0, "1K"}, {10000.0, "10K"}}};

constexpr int curveSegments = 200;

} // namespace

FilterCurveView::FilterCurveView(Context& c, int ch) : context(c), channel(ch)
{
    setInterceptsMouseClicks(false, false);
}

int FilterCurveView::paramValue(int id) const { return context.paramValue(channel, id); }

bool FilterCurveView::refresh()
{
    const int type = paramValue(param::noise_filter_type);
    const int freq = paramValue(param::noise_filter_freq);
    const int res = paramValue(param::noise_filter_res);
    // The remembered values start at -1, which is no filter type, so the first call repaints. A
    // theme change does not show up in this test and needs a repaint from elsewhere.
    if (type == lastType && freq == lastFreq && res == lastRes)
        return false;
    lastType = type;
    lastFreq = freq;
    lastRes = res;
    repaint();
    return true;
}

juce::String FilterCurveView::title() const
{
    const auto name = zarvo::noiseFilterType(paramValue(param::noise_filter_type)).name;
    return "FILTER " + separatorDot + " " + juce::String(std::string(name));
}

// Equal frequency ratios take equal widths: 20 Hz lies at the left edge, about 632 Hz in the
// middle and 20 kHz at the right. The frequency must be above zero for the logarithm, and nothing
// is clamped here.
float FilterCurveView::frequencyX(juce::Rectangle<float> plot, double hz)
{
    return plot.getX() + plot.getWidth() * static_cast<float>(std::log(hz / 20.0) / std::log(1000.0));
}

float FilterCurveView::gainY(juce::Rectangle<float> plot, double db)
{
    // The range spans 60 dB, so 0 dB lands at 18 / 60 = 0.3 of the height and -24 dB at 42 / 60 =
    // 0.7. Clamping keeps the curve inside the plot even for the very low gains the model can
    // return.
    return plot.getY() + plot.getHeight() * static_cast<float>((18.0 - std::clamp(db, -42.0, 18.0)) / 60.0);
}

void FilterCurveView::paint(juce::Graphics& g)
{
    const int type = paramValue(param::noise_filter_type);
    const int freq = paramValue(param::noise_filter_freq);
    const int res = paramValue(param::noise_filter_res);
    const PlotFrame frame = drawPlotFrame(g, getLocalBounds().toFloat(), title());
    const auto plot = frame.plot;

    for (const FrequencyLine& line : frequencyLines)
        drawGridColumn(g, frame, frequencyX(plot, line.hz), line.label);
    // Rounding to a whole pixel keeps the one-pixel lines sharp.
    const auto rowAt = [&](float fraction) {
        return static_cast<float>(juce::roundToInt(plot.getY() + fraction * plot.getHeight()));
    };
    g.setColour(theme::colours()[6]);
    g.fillRect(juce::Rectangle<float>(plot.getX(), rowAt(0.3f), plot.getWidth(), 1.0f)); // 0 dB
    g.setColour(gridColour());
    g.fillRect(juce::Rectangle<float>(plot.getX(), rowAt(0.7f), plot.getWidth(), 1.0f)); // -24 dB

    const auto yAtHz = [&](double hz) { return gainY(plot, filterResponse(type, freq, res, hz)); };
    juce::Path curve;
    for (int i = 0; i <= curveSegments; ++i) {
        // Steps grow by a constant ratio, which spaces the points evenly in x. The first is at 20
        // Hz and the last at highestCurveHz, about 99.3% of the way across.
        const double hz = 20.0 * std::pow(highestCurveHz / 20.0, static_cast<double>(i) / curveSegments);
        const juce::Point<float> point(frequencyX(plot, hz), yAtHz(hz));
        if (i == 0)
            curve.startNewSubPath(point);
        else
            curve.lineTo(point);
    }
    g.setColour(theme::colours()[1]);
    g.strokePath(curve, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Capping the cut-off keeps the marker on the drawn curve; the label shows the capped value
    // too.
    const double cutoff = std::min(highestCurveHz, zarvo::host::filterFreqHz(freq, type));
    const auto curveYAt = [&](float x) {
        // This inverts frequencyX, turning a pixel position back into hertz. Right of the curve's
        // end it answers with the plot's bottom edge.
        const double hz = 20.0 * std::pow(1000.0, (x - plot.getX()) / plot.getWidth());
        return hz > highestCurveHz ? plot.getBottom() : yAtHz(hz);
    };
    drawMarker(g, plot, {frequencyX(plot, cutoff), yAtHz(cutoff)}, toUpperAscii(juce::String(zarvo::host::formatHz(cutoff))),
               curveYAt, 1.0f);
}

} // namespace ui
