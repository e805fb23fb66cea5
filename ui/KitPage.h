#pragma once

#include "ui/ActionText.h"
#include "ui/KitColumn.h"
#include "ui/Readout.h"
#include "ui/SetupRow.h"
#include "ui/ToggleBox.h"
#include "ui/ValueText.h"

#include <memory>
#include <vector>

namespace ui {

class Context;
struct Actions;

// The overview of the whole kit: a left column with the kit actions (Save, Random kit,
// Undo, Redo), the echo timing, the MIDI input channel and the last-touched readout,
// then one column per channel. The full edition's editor shows it as page 0; the Single
// edition never builds it.
class KitPage : public juce::Component {
public:
    KitPage(Context& context, Actions& actions);

    static constexpr int numColumns = 6;
    static constexpr int columnsLeft = 260;

    // The column's left edge for i in 0..6 (6 gives the right edge of the last one).
    static int columnEdge(int i);

    // Polled by the editor's timer while the page shows.
    void refresh();
    // The channel menu's rename while the kit page shows; channels outside the columns
    // do nothing.
    void renameColumn(int channel);

    // The MIDI IN text: "OMNI" for 0 (every channel), else the channel number.
    static juce::String midiChannelText(int value);

    // The children, for tests and the screens.
    ActionText& saveText() { return save; }
    ActionText& randomKitText() { return randomKit; }
    ActionText& undoText() { return undo; }
    ActionText& redoText() { return redo; }
    ToggleBox& echoSyncToggle() { return echoSync; }
    ValueText& echoDivisionText() { return echoDivision; }
    ValueText& echoTempoText() { return echoTempo; }
    SetupRow& midiInRow() { return midiIn; }
    Readout& readoutBox() { return readout; }
    KitColumn& column(int channel) { return *columns[static_cast<size_t>(channel)]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    Context* context;
    Actions* actions;
    ActionText save, randomKit, undo, redo;
    ToggleBox echoSync;
    ValueText echoDivision, echoTempo;
    SetupRow midiIn;
    Readout readout;
    std::vector<std::unique_ptr<KitColumn>> columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KitPage)
};

} // namespace ui
