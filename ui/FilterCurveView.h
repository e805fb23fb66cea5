#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui {

class Context;

// The frequency response of a channel's noise filter from 20 Hz to 20 kHz, +18 to -42 dB,
// with a marker at the cut-off. Read-only: it takes no mouse input.
class FilterCurveView : public juce::Component {
public:
    // The curve stops here, short of 20 kHz.
    static constexpr double highestCurveHz = 19023.92578125;

    // The context outlives the view.
    FilterCurveView(Context& context, int channel);

    // Repaints when the filter type, frequency or resonance changed, and at no other time;
    // returns whether it repainted.
    bool refresh();
    void paint(juce::Graphics& g) override;

    juce::String title() const;
    static float frequencyX(juce::Rectangle<float> plot, double hz);
    static float gainY(juce::Rectangle<float> plot, double db);

private:
    int paramValue(int id) const;

    Context& context;
    const int channel;
    int lastType = -1;
    int lastFreq = -1;
    int lastRes = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterCurveView)
};

} // namespace ui
