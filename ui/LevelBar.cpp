/*
 * Paints a channel's level as a 6 pixel bar, centred vertically, and adapts the shared parameter
 * control to sideways dragging without a text entry.
 */
#include "ui/LevelBar.h"

#include "engine/ParamInfo.h"
#include "ui/Theme.h"

namespace ui {

LevelBar::LevelBar(Context& ctx, int channelIndex) : ParamControl(ctx, channelIndex, zarvo::param::level)
{
    label = "LEVEL";
}

// An empty rectangle contains no point, so no click can land on a value text.
juce::Rectangle<int> LevelBar::valueArea() const
{
    return {};
}

bool LevelBar::dragsHorizontally(const juce::MouseEvent&)
{
    return true;
}

void LevelBar::paint(juce::Graphics& g)
{
    if (getParam() == nullptr)
        return;
    const auto foreground = theme::colours()[1];
    const auto w = static_cast<float>(getWidth());
    const float y = (static_cast<float>(getHeight()) - 6.0f) / 2.0f;
    g.setColour(foreground.withAlpha(static_cast<juce::uint8>(hover ? 89 : 64)));
    g.fillRect(juce::Rectangle<float>(0.0f, y, w, 6.0f));
    // Value 30 of 40 on a 100 pixel bar fills 75 pixels; the lower limit of 1 avoids a division by
    // zero.
    const float filled = static_cast<float>(value()) * w / static_cast<float>(juce::jmax(1, maxValue()));
    g.setColour(foreground);
    g.fillRect(juce::Rectangle<float>(0.0f, y, juce::jmax(0.0f, filled), 6.0f));
}

} // namespace ui
