#pragma once

#include "ui/ParamControl.h"

namespace ui {

// The tone-wave field: the wave's code, its name and "WAVE n / 40"; its list groups
// the waves by family in four columns.
class WaveSelector : public ParamControl {
public:
    WaveSelector(Context& context, int channel);

    void fillList(juce::PopupMenu& menu) override;
    void paint(juce::Graphics& g) override;
};

} // namespace ui
