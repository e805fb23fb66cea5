#pragma once

#include "ui/ValueText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace ui {

class Context;
struct Actions;

// The band at the top of the editor: MENU, the update notice, one cell per channel with
// its play pad, number, state and meter, the master level, CLIP and the master meter.
// Its refresh is where hits are noticed: it starts the hit flash the pages show.
class StatusStrip : public juce::Component, public juce::TooltipClient {
public:
    StatusStrip(Context& context, Actions& actions);

    // Called by the editor's timer: takes hits, peaks and the clip flag from the
    // processor, lets the meters fall and repaints only when what it shows changed.
    void refresh();

    static juce::Rectangle<float> menuArea() { return {20.0f, 8.0f, 70.0f, 28.0f}; }
    juce::Rectangle<float> updateArea() const;
    static juce::Rectangle<float> channelCellArea(int i) { return {260.0f + 160.0f * static_cast<float>(i), 0.0f, 160.0f, 44.0f}; }
    static juce::Rectangle<float> playButtonArea(int i) { return {274.0f + 160.0f * static_cast<float>(i), 17.0f, 10.0f, 10.0f}; }
    static juce::Rectangle<float> playHitArea(int i) { return {266.0f + 160.0f * static_cast<float>(i), 5.0f, 26.0f, 34.0f}; }
    static juce::Rectangle<float> clipArea() { return {1328.0f, 12.0f, 40.0f, 20.0f}; }

    // A meter position after one refresh: the old one fallen by 0.03, or the new peak
    // (gain times peak, on a 48 dB scale) when that is higher.
    static float nextMeter(float meter, float input);

    // The update notice, "UPDATE <version>"; empty when no newer version is known.
    juce::String updateText() const;
    juce::String tooltipAt(juce::Point<float> p) const;
    float channelMeter(int i) const { return meter[static_cast<size_t>(i)]; }
    float getMasterMeter() const { return masterMeter; }
    bool isClipLit() const { return juce::Time::getMillisecondCounterHiRes() < clipUntil; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    juce::String getTooltip() override;

private:
    struct Snapshot {
        std::array<bool, 6> flash{};
        std::array<bool, 6> silent{};
        std::array<juce::String, 6> state;
        std::array<float, 7> meters{};
        bool clipLit = false;
        int page = -1;
        bool operator==(const Snapshot&) const = default;
    };

    static constexpr int channels() { return ZARVO_SINGLE_EDITION ? 1 : 6; }
    bool hovered(juce::Rectangle<float> area) const;
    void paintMenu(juce::Graphics& g);
    void paintUpdate(juce::Graphics& g);
    void paintCell(juce::Graphics& g, int i, double now);
    void paintSinglePad(juce::Graphics& g, double now);
    void paintPad(juce::Graphics& g, int i, double now);
    void paintClipAndMaster(juce::Graphics& g, double now);

    Context& context;
    Actions& actions;
    ValueText masterText;
    std::array<int, 6> lastHitCount{};
    std::array<float, 6> meter{};
    float masterMeter = 0.0f;
    double clipUntil = 0.0;
    juce::Point<float> hover;
    Snapshot painted;
};

} // namespace ui
