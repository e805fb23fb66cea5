#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui {

class Context;
struct Actions;

// The band under the status strip: banner, kit title, the kit name with previous and
// next buttons and the changed dot, the theme buttons and the page tabs. It shows what
// the actions return and acts only through them. A click on the name toggles the
// browser; dragging the name or turning the wheel over it steps through the presets.
class Header : public juce::Component, public juce::TooltipClient {
public:
    Header(Context& context, Actions& actions);

    // Called by the editor's timer: repaints when the name, title, changed flag or page changed.
    void refresh();

    // Set by the editor's layout while the kit page is showing (a larger name).
    bool tall = true;

    // Areas from the current texts, in header coordinates.
    juce::Rectangle<float> previousButtonArea() const;
    juce::Rectangle<float> nameArea() const;
    juce::Rectangle<float> nextButtonArea() const;
    static juce::Rectangle<float> themeButtonBox(int n, float height);
    juce::Rectangle<float> themeButtonArea(int n) const { return themeButtonBox(n, static_cast<float>(getHeight())); }
    juce::Rectangle<float> pageTabArea(int n) const;
    juce::Rectangle<float> pageTabsArea() const { return pageTabArea(0).getUnion(pageTabArea(6)); }
    // The theme a button shows: the two themes other than the current one, lower id first.
    static int themeForButton(int n);

    juce::String tooltipAt(juce::Point<float> p) const;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMove(const juce::MouseEvent&) override { repaint(); }
    void mouseExit(const juce::MouseEvent&) override { repaint(); }
    juce::String getTooltip() override;

private:
    float nameFontSize() const { return tall ? 30.0f : 26.0f; }
    float nameWidth() const;
    float titleWidth() const;
    bool hovered(juce::Rectangle<float> area) const;
    static juce::Rectangle<float> themeHitArea(juce::Rectangle<float> box) { return box.expanded(4.0f); }
    void paintTitleAndName(juce::Graphics& g);
    void paintThemeButtons(juce::Graphics& g);
    void paintTabs(juce::Graphics& g);

    Context& context;
    Actions& actions;
    juce::String lastName, lastTitle;
    bool lastModified = false;
    int lastPage = -1;
    float pressY = 0.0f;
    bool dragging = false;
    bool pressedOnName = false;
    float wheelRemainder = 0.0f;
};

} // namespace ui
