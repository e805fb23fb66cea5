#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace ui {

// A clickable upper-case text that runs an action ("Copy", "Undo", "Learn"...),
// optionally disabled by a predicate. The owner sets its tooltip.
class ActionText : public juce::Component, public juce::SettableTooltipClient {
public:
    ActionText(juce::String text, std::function<void()> onClick);

    juce::String text;
    std::function<void()> onClick;
    // Empty means always enabled.
    std::function<bool()> enabledFunction;
    float fontHeight = 14.0f;
    bool bold = false;
    // Palette entry of the idle text.
    int colour = 2;
    juce::Justification justification = juce::Justification::centredLeft;

    bool isActionEnabled() const;
    // Re-evaluates the enabled state and repaints when it changed.
    void refresh();
    int preferredWidth() const;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

private:
    juce::Font font() const;

    std::optional<bool> shownEnabled;
};

} // namespace ui
