#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui {

class Context;

// The "LAST TOUCHED" box of the channel and kit pages: the name and the value of the
// parameter a control set last, the value large with its unit at half size.
class Readout : public juce::Component {
public:
    explicit Readout(Context& context);

    // Repaints when the last-touched parameter or its value text changed.
    void refresh();
    void paint(juce::Graphics& g) override;

    // The caption line and the value text as they are drawn now.
    juce::String captionText() const;
    juce::String valueText() const;

    // A value text split into its number and a short unit ("120 ms" -> "120", "ms");
    // the unit is empty when the text has none.
    struct Split {
        juce::String number, unit;
    };
    static Split splitUnit(const juce::String& text);

    // The display-font size the value is drawn at in a box of that width: 34 px, less
    // while it does not fit, never below 12.
    static float fittedSize(const Split& value, float width);
    // The width the value needs at a display-font size.
    static float textWidth(const Split& value, float size);

private:
    Context& context;
    juce::String painted;
};

} // namespace ui
