/*
 * Builds the kit page and lays it out: a left strip of actions, echo timing, MIDI input and
 * readout, then one column per channel to its right. The constructor ties the controls to the
 * processor or to callbacks in the shared actions, and resized() places them all. The polled
 * refresh is handed down to the children, while paint() adds only the top rule, the ECHO caption
 * and the dot between Undo and Redo. The page keeps plain pointers to the context and the actions,
 * so both must outlive it.
 */
#include "ui/KitPage.h"

#include "content/ChannelSetting.h"
#include "processor/ParamDef.h"
#include "processor/PluginProcessor.h"
#include "ui/Actions.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/PageControls.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

#include <cmath>

namespace ui {
namespace {

namespace row = zarvo::host::row;

constexpr int leftX = 28;
constexpr int leftWidth = 204;
constexpr int lineHeight = 18;
constexpr int echoY = 110;
constexpr float columnPitch = 196.66667f;

juce::Font labelFont() { return textFont(14.0f, false, 0.045f); }

} // namespace

// Each edge is rounded from the exact pitch instead of being summed from rounded widths, so no
// error builds up: the edges are 260, 457, 653, 850, 1047, 1243 and 1440, and the columns are 196
// or 197 pixels wide.
int KitPage::columnEdge(int i)
{
    return columnsLeft + juce::roundToInt(columnPitch * static_cast<float>(i));
}

juce::String KitPage::midiChannelText(int value)
{
    return value == 0 ? juce::String("OMNI") : juce::String(value);
}

KitPage::KitPage(Context& ctx, Actions& kitActions)
    : context(&ctx), actions(&kitActions),
      save("Save", [this] {
          // The callback is tested at the click, not at construction, so an unset action just does
          // nothing.
          if (actions->saveKit)
              actions->saveKit();
      }),
      randomKit("Random kit", [this] {
          if (actions->randomKit)
              actions->randomKit();
      }),
      undo("Undo", {}), redo("Redo", {}),
      echoSync(ctx, -1, row::echo_sync, "SYNC"), echoDivision(ctx, -1, row::echo_division, {}),
      echoTempo(ctx, -1, row::echo_tempo, {}),
      midiIn(
          "MIDI IN", "MIDI channel of the note map (all channels: OMNI)",
          [this] { return context->processor->getMidiChannel(); },
          [this](int v) { context->processor->setMidiChannel(v); }, midiChannelText, midiChannelBounds.minimum,
          midiChannelBounds.maximum, 0),
      readout(ctx)
{
    save.setTooltip("Store the kit in the USER bank");
    randomKit.setTooltip("A new sound on every channel, drawn from the factory sounds. Undo goes back");
    wireUndoRedo(*ctx.processor, undo, redo);
    echoSync.fontHeight = 13.0f;
    followEchoSync(ctx, echoDivision, echoTempo);

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &save, &randomKit, &undo, &redo, &echoSync, &echoDivision, &echoTempo, &midiIn, &readout })
        addAndMakeVisible(*child);
    // The vector owns the columns. A column's index is also its channel number, which
    // renameColumn() relies on.
    for (int c = 0; c < numColumns; ++c) {
        columns.push_back(std::make_unique<KitColumn>(ctx, kitActions, c));
        addAndMakeVisible(*columns.back());
    }
}

void KitPage::refresh()
{
    readout.refresh();
    midiIn.refresh();
    undo.refresh();
    redo.refresh();
    for (auto& column : columns)
        column->refresh();
}

void KitPage::renameColumn(int channel)
{
    if (channel >= 0 && channel < static_cast<int>(columns.size()))
        columns[static_cast<size_t>(channel)]->rename();
}

void KitPage::resized()
{
    save.setBounds(leftX, 18, 200, lineHeight);
    randomKit.setBounds(leftX, 49, 200, lineHeight);
    undo.setBounds(leftX, 80, undo.preferredWidth(), lineHeight);
    // Redo hangs on Undo's right edge, so Undo needs its bounds first; paint() puts the dot in the
    // 16 pixel gap.
    redo.setBounds(undo.getRight() + 16, 80, redo.preferredWidth(), lineHeight);

    echoSync.setBounds(72, 109, echoSync.preferredWidth(), 20);
    echoDivision.setBounds(echoSync.getRight() + 10, echoY, 44, lineHeight);
    echoTempo.setBounds(echoDivision.getRight() + 6, echoY, 70, lineHeight);

    midiIn.setBounds(leftX, 142, leftWidth, lineHeight);
    // Measured from the bottom: the readout ends 32 pixels above it (167 - 135), level with the
    // end of the columns.
    readout.setBounds(leftX, getHeight() - 167, leftWidth, 135);

    // A width is the difference of two rounded edges, so neighbours meet without a gap or an
    // overlap.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        columns[static_cast<size_t>(i)]->setBounds(columnEdge(i), 2, columnEdge(i + 1) - columnEdge(i),
                                                   getHeight() - 34);
}

void KitPage::paint(juce::Graphics& g)
{
    g.setColour(theme::colour(1));
    g.fillRect(0, 0, getWidth(), 2);

    g.setColour(theme::colour(2));
    g.setFont(labelFont());
    g.drawText("ECHO", leftX, echoY, 44, lineHeight, juce::Justification::centredLeft, false);
    g.setColour(theme::colour(2).withAlpha(static_cast<juce::uint8>(0x99)));
    g.drawText(separatorDot, undo.getRight(), 80, 16, lineHeight, juce::Justification::centred, false);
}

} // namespace ui
