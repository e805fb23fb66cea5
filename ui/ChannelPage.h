#pragma once

#include "ui/ActionText.h"
#include "ui/FilterCurveView.h"
#include "ui/Knob.h"
#include "ui/LabelledSegments.h"
#include "ui/LevelView.h"
#include "ui/NameEntry.h"
#include "ui/Readout.h"
#include "ui/Segments.h"
#include "ui/SetupRow.h"
#include "ui/ToggleBox.h"
#include "ui/ValueText.h"
#include "ui/WaveSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace ui {

class Context;
struct Actions;

// The page of one drum channel: every sound parameter as a control in the sections TONE,
// MIX, NOISE, CLICK, DIST, EQ, ECHO and OUTPUT, and a left column with the channel's
// number and name, mute and solo, its setup rows, the action texts and the readout of the
// last touched parameter. Built once per channel at a fixed place in the 1440 x 900
// design. It does not listen to anything: the editor's timer calls refresh while it
// shows, and it repaints only what changed.
class ChannelPage : public juce::Component, public juce::TooltipClient {
public:
    // The page's place in the editor's design.
    static constexpr int pageX = 0;
    static constexpr int pageY = 138;
    static constexpr int pageWidth = 1440;
    static constexpr int pageHeight = 762;
    // The area of the name; double-click renames, right-click shows the channel menu.
    static juce::Rectangle<int> nameArea() { return { 28, 136, 204, 26 }; }
    // The width of the left column and of the hit flash bar above it.
    static constexpr int leftColumnWidth = 259;
    static constexpr int flashBarHeight = 6;

    ChannelPage(Context& context, Actions& actions, int channel);
    ~ChannelPage() override;

    int getChannel() const { return channel; }

    // Called by the editor's timer while the page shows.
    void refresh();
    // Opens the name field over the channel name.
    void rename();

    Knob& addKnob(int controlId, float size);
    LabelledSegments& addLabelledSegments(std::unique_ptr<LabelledSegments> selector);
    // The knob of a control id (the first knob when there is none).
    Knob& knob(int controlId) const;
    // The labelled selector of a control id (the first one when there is none).
    LabelledSegments& labelled(int controlId) const;

    void drawSection(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                     const juce::String& subtitle) const;

    // What the page draws as the channel's name: its name in capitals, or the wave's name.
    juce::String displayedName() const;
    // The height of the Single edition's big wave code: 120 px, smaller in steps of 4 px
    // until it fits 210 px, never below 48 px.
    static float waveCodeHeight(const juce::String& code);
    // The rename field while it is open.
    juce::TextEditor* nameEditor() const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    juce::String getTooltip() override;

    // Children. Mute, solo and Learn are null in the Single edition, which also has only
    // the VELOCITY and CHROMATIC setup rows.
    std::unique_ptr<ToggleBox> mute, solo;
    std::vector<std::unique_ptr<SetupRow>> setupRows;
    std::unique_ptr<ActionText> learn;
    ActionText browse, random, copy, paste, undo, redo;
    Readout readout;
    WaveSelector wave;
    std::vector<std::unique_ptr<Knob>> knobs;
    std::vector<std::unique_ptr<LabelledSegments>> labelledSegments;
    std::unique_ptr<Segments> filterType, distType;
    ToggleBox echoSync;
    ValueText echoDivision, echoTempo;
    ToneEnvelopeView toneView;
    NoiseEnvelopeView noiseView;
    FilterCurveView filterView;

private:
    void buildActions();
    void buildSetupRows();
    void buildLearn();
    void buildSections();
    void layoutLeftColumn();
    void layoutTone();
    void layoutNoise();
    void layoutLowerSections();
    void paintLeftColumn(juce::Graphics& g, bool silent);
    void paintBigText(juce::Graphics& g, bool silent);
    void paintStateBadge(juce::Graphics& g, bool silent);
    void paintSections(juce::Graphics& g);
    void refreshLearn();
    bool isSilent() const;
    juce::String stateText() const;
    bool isFlashing() const;
    int waveValue() const;

    Context& context;
    Actions& actions;
    const int channel;
    NameEntry nameEntry;
    bool lastSilent = false;
    bool lastFlash = false;
    juce::String lastKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelPage)
};

} // namespace ui
