/*
 * Plots measured level curves of one hit against logarithmic time. refresh() fetches a result from
 * the analyser and hands it to show(), which stores it with the decay step and the dimming and
 * repaints only on a change; paint() then works from that stored state alone. The frame and grid
 * are drawn with or without a result, the curves and the decay marker only with one. Curves hold
 * one dB value per bin, and NaN marks a bin that is skipped in drawing, in interpolation and in
 * the marker's search.
 */
#include "ui/LevelView.h"

#include "engine/ParamInfo.h"
#include "processor/PhysicalValues.h"
#include "processor/ValueFormat.h"
#include "ui/AsciiCase.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/PlotDrawing.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {
namespace {

namespace param = zarvo::param;

constexpr int numBins = HitAnalyser::numBins;
constexpr float floorDb = -60.0f;

struct TimeLine {
    double seconds;
    const char* label;
};
constexpr std::array<TimeLine, 4> timeLines{{{0.01, "10 MS"}, {0.1, "100 MS"}, {1.0, "1 S"}, {10.0, "10 S"}}};

// The x of a bin's centre, hence the added half; curveY() takes the same half off again, so the
// two must change together.
float binX(juce::Rectangle<float> plot, int b)
{
    return plot.getX() + (static_cast<float>(b) + 0.5f) * plot.getWidth() / static_cast<float>(numBins);
}

// Where on the time axis (0..1) a time falls; below 1 ms counts as 1 ms.
double timeFraction(double seconds) { return std::log(std::max(seconds, 0.001) / 0.001) / std::log(20000.0); }

} // namespace

// The view takes no mouse input for itself or for children, so clicks reach whatever lies behind
// it.
LevelView::LevelView(Context& c, int ch, int k) : context(c), channel(ch), kind(k)
{
    setInterceptsMouseClicks(false, false);
}

bool LevelView::refresh()
{
    if (context.analyser == nullptr)
        return false;
    return show(context.analyser->request(channel, HitAnalyser::analysisParams(context, channel)));
}

bool LevelView::show(HitAnalyser::ResultPtr r)
{
    const int decay = context.paramValue(channel, kind == noiseKind ? param::noise_decay : param::tone_decay);
    const int mix = context.paramValue(channel, param::mix);
    // mix runs from 0 (tone silent) to 40 (noise silent).
    const bool dimmed = kind == noiseKind ? mix > 39 : mix < 1;
    // The result is compared as a pointer, not by its curves. A mix change that leaves the dimming
    // as it was does not repaint by itself.
    if (r == result && decay == lastDecay && dimmed == silent)
        return false;
    result = std::move(r);
    lastDecay = decay;
    silent = dimmed;
    repaint();
    return true;
}

const std::vector<float>* LevelView::hardCurve() const
{
    if (result == nullptr)
        return nullptr;
    return kind == noiseKind ? &result->noise : &result->tone;
}

// An empty soft curve is reported as null, so title() and paintCurves() need only one test for
// both cases.
const std::vector<float>* LevelView::softCurve() const
{
    if (result == nullptr)
        return nullptr;
    const auto& soft = kind == noiseKind ? result->noiseSoft : result->toneSoft;
    return soft.empty() ? nullptr : &soft;
}

juce::String LevelView::title() const
{
    juce::String text = kind == noiseKind ? "NOISE LEVEL" : "TONE LEVEL";
    if (softCurve() != nullptr)
        text += "   THIN LINE: SOFT HIT";
    return text;
}

// -30 dB lands halfway down, and levels above 0 dB stay at the top edge. Anything that is not
// finite is set to the floor before the division.
float LevelView::levelY(juce::Rectangle<float> plot, float db)
{
    const float level = std::isfinite(db) ? db : floorDb;
    return plot.getY() + plot.getHeight() * std::clamp(level / floorDb, 0.0f, 1.0f);
}

float LevelView::timeX(juce::Rectangle<float> plot, double seconds)
{
    return plot.getX() + plot.getWidth() * static_cast<float>(std::clamp(timeFraction(seconds), 0.0, 1.0));
}

void LevelView::paint(juce::Graphics& g)
{
    const PlotFrame frame = drawPlotFrame(g, getLocalBounds().toFloat(), title());
    const auto plot = frame.plot;

    for (const TimeLine& line : timeLines)
        drawGridColumn(g, frame, timeX(plot, line.seconds), line.label);
    for (const int db : {-20, -40}) {
        // Rounding keeps the one pixel line on a whole pixel. -20 dB falls a third of the way down
        // the plot, on the same scale as levelY().
        const float y = static_cast<float>(
            juce::roundToInt(plot.getY() - static_cast<float>(db) * plot.getHeight() / 60.0f));
        g.setColour(gridColour());
        g.fillRect(juce::Rectangle<float>(plot.getX(), y, plot.getWidth(), 1.0f));
        g.setColour(theme::colours()[2]);
        drawFittedText(g, juce::String(db) + " DB",
                       juce::Rectangle<float>(plot.getRight() - 40.0f, y - 14.0f, 40.0f, 13.0f),
                       textFont(11.5f, false, 0.045f), juce::Justification::bottomRight);
    }
    g.setColour(gridColour());
    g.fillRect(juce::Rectangle<float>(plot.getX(), plot.getBottom(), plot.getWidth(), 1.0f));

    if (result != nullptr)
        paintCurves(g, plot);
}

// Needs a result: hardCurve() is dereferenced without a test, and paint() makes sure of it. The
// soft curve goes first so that the hard one lies on top.
void LevelView::paintCurves(juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const float alpha = silent ? 0.35f : 1.0f;
    const bool fromLeft = kind == toneKind;
    const juce::Colour ink = theme::colours()[1];
    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;
    if (const auto* soft = softCurve()) {
        g.setColour(withAlphaFraction(ink, alpha * 0.6f));
        g.strokePath(curvePath(plot, *soft, fromLeft), juce::PathStrokeType(1.5f, joint, juce::PathStrokeType::rounded));
    }
    const auto& hard = *hardCurve();
    g.setColour(withAlphaFraction(ink, alpha));
    g.strokePath(curvePath(plot, hard, fromLeft), juce::PathStrokeType(2.0f, joint, juce::PathStrokeType::rounded));
    paintDecayMarker(g, plot, hard, alpha);
}

// The marker sits at the decay time, at the curve's highest level within three bins of it.
void LevelView::paintDecayMarker(juce::Graphics& g, juce::Rectangle<float> plot, const std::vector<float>& curve,
                                 float alpha) const
{
    const double seconds = zarvo::host::decayTimeSeconds(lastDecay);
    const double u = timeFraction(seconds);
    // The bin that contains the decay time; the clamp keeps times at or beyond the 20 s end of the
    // axis in the last bin. The curve must hold a value for each of the numBins bins.
    const int centre = std::clamp(static_cast<int>(u * numBins), 0, numBins - 1);
    float level = -std::numeric_limits<float>::infinity();
    bool found = false;
    for (int b = std::max(centre - 3, 0); b <= std::min(centre + 3, numBins - 1); ++b) {
        const float v = curve[static_cast<size_t>(b)];
        // The found flag lets a first bin of minus infinity count. If all the bins nearby are NaN,
        // the level stays at minus infinity and levelY() puts the marker at the bottom.
        if (!std::isnan(v) && (!found || v > level)) {
            level = v;
            found = true;
        }
    }
    const juce::Point<float> point(plot.getX() + static_cast<float>(std::clamp(u, 0.0, 1.0)) * plot.getWidth(),
                                   levelY(plot, level));
    const auto yAt = [plot, &curve](float x) { return curveY(plot, curve, x); };
    drawMarker(g, plot, point, toUpperAscii(juce::String(zarvo::host::formatTime(seconds))), yAt, alpha);
}

juce::Path LevelView::curvePath(juce::Rectangle<float> plot, const std::vector<float>& curve, bool startAtLeft)
{
    // The last bin above the floor is found first, because a curve may dip under -60 dB and come
    // back; stopping at the first dip would cut off the rest.
    int last = -1;
    for (int b = 0; b < static_cast<int>(curve.size()); ++b)
        if (const float v = curve[static_cast<size_t>(b)]; !std::isnan(v) && v > floorDb)
            last = b;

    juce::Path path;
    bool started = false;
    for (int b = 0; b < static_cast<int>(curve.size()); ++b) {
        const float v = curve[static_cast<size_t>(b)];
        if (std::isnan(v))
            continue;
        const juce::Point<float> point(binX(plot, b), levelY(plot, v));
        if (started) {
            path.lineTo(point);
        } else if (startAtLeft) {
            // A flat lead-in at the first drawn level joins the plot's left edge to the centre of
            // the first drawn bin.
            path.startNewSubPath(plot.getX(), point.y);
            path.lineTo(point);
        } else {
            path.startNewSubPath(point);
        }
        started = true;
        // Tested after the point is added, so the line still runs down to the floor. For -10, -30,
        // NaN, -70, -80 the last loud bin is 1; bins 0, 1 and 3 are drawn and bin 4 is left out.
        // With no loud bin the path ends at its first drawn bin.
        if (b > last)
            break;
    }
    return path;
}

float LevelView::curveY(juce::Rectangle<float> plot, const std::vector<float>& curve, float x)
{
    // The position in bins, where a whole number is a bin's centre.
    const float f = (x - plot.getX()) / plot.getWidth() * static_cast<float>(numBins) - 0.5f;
    const int count = static_cast<int>(curve.size());
    int below = -1;
    int above = -1;
    for (int b = 0; b < count; ++b) {
        if (std::isnan(curve[static_cast<size_t>(b)]))
            continue;
        // below keeps moving to the latest drawn bin at or before f, while above stays at the
        // first one after it.
        if (static_cast<float>(b) <= f)
            below = b;
        else if (above < 0)
            above = b;
    }
    const auto yOf = [&](int b) { return levelY(plot, curve[static_cast<size_t>(b)]); };
    if (below >= 0 && above >= 0) {
        // Bridges NaN gaps: between drawn bins 4 and 7, f = 5.5 gives t = 0.5. Mixing y values
        // instead of dB follows the straight segments of curvePath(), and above is always greater
        // than below, so the divisor is at least 1.
        const float t = (f - static_cast<float>(below)) / static_cast<float>(above - below);
        return yOf(below) + (yOf(above) - yOf(below)) * t;
    }
    if (below >= 0)
        return yOf(below);
    if (above >= 0)
        return yOf(above);
    // A curve with no drawn bin reads as silence.
    return plot.getBottom();
}

} // namespace ui
