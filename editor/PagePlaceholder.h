#pragma once

#include "ui/Fonts.h"
#include "ui/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Stands in for a page or strip the editor does not have yet, at that part's place in
// the layout: a faint outline and its name.
class PagePlaceholder : public juce::Component {
public:
    explicit PagePlaceholder(const juce::String& name) { setName(name); }

    void paint(juce::Graphics& g) override
    {
        const auto& colours = ui::theme::colours();
        g.setColour(colours[2].withMultipliedAlpha(0.35f));
        g.drawRect(getLocalBounds(), 1);
        g.setFont(ui::textFont(15.0f, false, 0.0f));
        const auto justification = getHeight() < 40 ? juce::Justification::centredLeft : juce::Justification::topLeft;
        g.drawText(getName(), getLocalBounds().reduced(8, getHeight() < 40 ? 0 : 8), justification, false);
    }
};
