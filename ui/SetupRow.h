#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui {

// A one-line row, label left and value right, for an integer that is not a host
// parameter (MIDI note, velocity curve, output...). The owner supplies get, set and
// format; the owner's set decides whether a change is an undo step.
class SetupRow : public juce::Component, public juce::TooltipClient {
public:
    SetupRow(juce::String label, juce::String name, std::function<int()> get, std::function<void(int)> set,
             std::function<juce::String(int)> format, int minimum, int maximum, int defaultValue);

    juce::String label;
    // The longer description: the tooltip and the menus' header.
    juce::String name;
    std::function<int()> get;
    std::function<void(int)> set;
    std::function<juce::String(int)> format;
    // Lets the owner add items to the row's menus.
    std::function<void(juce::PopupMenu&)> extendMenu;
    int minimum;
    int maximum;
    int defaultValue;

    void refresh();
    void stepBy(int delta);
    // The value list: plain items, or submenus of 12 values for ranges over 24.
    juce::PopupMenu buildValueMenu();
    // The right-click menu.
    juce::PopupMenu buildResetMenu();

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    juce::String getTooltip() override;

private:
    void setIfChanged(int v);
    void setDefault();
    void openValueMenu();

    int shownValue = -1;
    juce::String shownText;
    float dragStartY = 0.0f;
    int dragStartValue = 0;
    bool dragging = false;
    int clickSerial = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SetupRow)
};

} // namespace ui
