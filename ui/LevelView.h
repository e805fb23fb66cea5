#pragma once

#include "ui/HitAnalyser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui {

class Context;

// How loud a channel's tone (kind 0) or noise (kind 1) is over time after a hit, on a
// logarithmic time axis from 1 ms to 20 s and 0 to -60 dB, as the hit analyser measured
// it; a thin second curve for a soft hit when the sound's decay follows velocity, and a
// marker at the decay time. Read-only: it takes no mouse input.
class LevelView : public juce::Component {
public:
    static constexpr int toneKind = 0;
    static constexpr int noiseKind = 1;

    // The context outlives the view; without an analyser in it the view shows no curves.
    LevelView(Context& context, int channel, int kind);

    // Asks the analyser for this channel's curves and repaints when the result, the decay
    // step or the dimming changed; returns whether it repainted. Called on every timer tick
    // while the page shows.
    bool refresh();
    // Shows a result that did not come from the analyser (page previews), with the decay
    // step and dimming of the channel's current values.
    bool show(HitAnalyser::ResultPtr r);
    void paint(juce::Graphics& g) override;

    const HitAnalyser::ResultPtr& shownResult() const { return result; }
    bool isDimmed() const { return silent; }
    juce::String title() const;

    // The path through the drawn bins of a curve, up to the first drawn bin after the last
    // one above -60 dB; a tone path starts at the plot's left edge.
    static juce::Path curvePath(juce::Rectangle<float> plot, const std::vector<float>& curve, bool startAtLeft);
    // The curve's y at an x of the plot, interpolated between the nearest drawn bins.
    static float curveY(juce::Rectangle<float> plot, const std::vector<float>& curve, float x);
    // 0 dB at the top to -60 dB at the bottom; minus infinity and NaN sit at the bottom.
    static float levelY(juce::Rectangle<float> plot, float db);
    static float timeX(juce::Rectangle<float> plot, double seconds);

private:
    const std::vector<float>* hardCurve() const;
    const std::vector<float>* softCurve() const;
    void paintCurves(juce::Graphics& g, juce::Rectangle<float> plot) const;
    void paintDecayMarker(juce::Graphics& g, juce::Rectangle<float> plot, const std::vector<float>& curve,
                          float alpha) const;

    Context& context;
    const int channel;
    const int kind;
    HitAnalyser::ResultPtr result;
    int lastDecay = -1;
    bool silent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LevelView)
};

class ToneEnvelopeView : public LevelView {
public:
    ToneEnvelopeView(Context& context, int channel) : LevelView(context, channel, toneKind)
    {
    }
};

class NoiseEnvelopeView : public LevelView {
public:
    NoiseEnvelopeView(Context& context, int channel) : LevelView(context, channel, noiseKind)
    {
    }
};

} // namespace ui
