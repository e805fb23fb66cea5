#pragma once

#include "ui/ParamControl.h"

namespace ui {

// A thin horizontal bar for a channel's level. Drags sideways (or up); clicks never
// open a text entry; a double click resets.
class LevelBar : public ParamControl {
public:
    LevelBar(Context& context, int channel);

    juce::Rectangle<int> valueArea() const override;
    bool dragsHorizontally(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
};

} // namespace ui
