#pragma once

#include "ui/Knob.h"
#include "ui/LevelBar.h"
#include "ui/NameEntry.h"
#include "ui/ToggleBox.h"
#include "ui/ValueText.h"

#include <memory>
#include <vector>

namespace ui {

class Context;
struct Actions;

// One channel's strip on the kit page: the big number, the name (or the wave when the
// channel has no name), the MIDI note, the state badge, mute, solo and group toggles,
// eight knobs, and level and pan. A click on the head shows the channel's page; on the
// name that click waits, because a double click there renames the channel instead.
class KitColumn : public juce::Component, public juce::TooltipClient {
public:
    KitColumn(Context& context, Actions& actions, int channel);

    // The head: everything above the toggles reacts to clicks.
    static constexpr int headBottom = 134;
    static constexpr int nameClickDelayMs = 400;

    // Repaints what changed since the last paint: the flash bar alone when only the hit
    // flash changed, else the whole column.
    void refresh();
    // Opens the rename field over the name; a pending single click is dropped.
    void rename();
    // Where the name is drawn and clicks rename; it ends where the MIDI note begins.
    juce::Rectangle<float> nameArea() const;
    // The tooltip for a point in the column's own coordinates.
    juce::String tooltipAt(juce::Point<float> point) const;
    // The MIDI note's name, drawn right of the name.
    juce::String noteText() const;
    // The state badge between S and GROUP; empty when there is no state or no room.
    juce::Rectangle<float> badgeArea() const;
    bool isRenaming() const;
    int getChannel() const { return channel; }

    // The children, for the page's tests and the screens.
    ToggleBox& muteToggle() { return mute; }
    ToggleBox& soloToggle() { return solo; }
    ToggleBox& groupToggle() { return group; }
    const std::vector<std::unique_ptr<Knob>>& knobList() const { return knobs; }
    ValueText& levelValue() { return levelText; }
    ValueText& panValue() { return panText; }
    LevelBar& levelSlider() { return levelBar; }
    juce::TextEditor* nameField() const { return nameEditor.editor(); }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    juce::String getTooltip() override;

private:
    bool silent() const;
    juce::String stateText() const;
    juce::String channelName() const;
    int wave() const;
    float noteWidth() const;
    void showChannelPageLater();
    void paintName(juce::Graphics& g);
    void paintBadge(juce::Graphics& g);

    Context* context;
    Actions* actions;
    int channel;
    NameEntry nameEditor;
    int clickCount = 0;
    ToggleBox mute, solo, group;
    std::vector<std::unique_ptr<Knob>> knobs;
    ValueText levelText;
    ValueText panText;
    LevelBar levelBar;
    bool lastSilent = false;
    bool lastFlash = false;
    juce::String lastNameKey, lastStateKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KitColumn)
};

} // namespace ui
