/*
 * Builds setting rows for one channel from a shared recipe: makeRow joins a getter, a setter and a
 * text function around one ChannelSetting, and makeChannelSetupRows picks which rows the edition
 * gets. A row keeps no value here; its getter asks the processor again at each call, and its
 * setter writes straight back. These callbacks hold a plain pointer to the processor, so it must
 * outlive the rows and any open menu made from them.
 */
#include "ui/ChannelSetupRows.h"

#include "content/ChannelSetting.h"
#include "processor/Edition.h"
#include "processor/PluginProcessor.h"
#include "ui/TextDrawing.h"
#include "ui/ValueTexts.h"

#include <array>

namespace ui {
namespace {

juce::String midiNoteText(int note)
{
    return noteName(note) + " " + separatorDot + " " + juce::String(note);
}

juce::String velocityCurveText(int curve)
{
    static constexpr std::array<const char*, 6> names { "LIN", "LOG 1", "LOG 2", "LOG 3", "OFFSET 1", "OFFSET 2" };
    // The index is clamped to the table's ends, so a value of 7 shows OFFSET 2 and -1 shows LIN
    // instead of reading past the array.
    return names[static_cast<size_t>(juce::jlimit(0, 5, curve))];
}

juce::String chromaticText(int on)
{
    return on != 0 ? "ON" : "OFF";
}

juce::String outputText(int output)
{
    return output == 0 ? juce::String("MAIN") : "OUT " + juce::String(output);
}

std::unique_ptr<SetupRow> makeRow(PluginProcessor& processor, int channel, ChannelSetting kind, const char* label,
                                  const char* name, std::function<juce::String(int)> format, int defaultValue)
{
    auto* p = &processor;
    const auto bounds = boundsOf(kind);
    std::function<void(int)> set = [p, channel, kind](int v) { p->setChannelSetting(kind, channel, v); };
    // This setter brackets each write with beginEdit and endEdit. Every call is a complete edit of
    // its own, so three calls in a row open and close three edits.
    if (kind == ChannelSetting::velocityCurve)
        set = [p, channel, kind](int v) {
            p->beginEdit();
            p->setChannelSetting(kind, channel, v);
            p->endEdit();
        };
    return std::make_unique<SetupRow>(
        label, name, [p, channel, kind] { return p->getChannelSetting(kind, channel); }, std::move(set),
        std::move(format), bounds.minimum, bounds.maximum, defaultValue);
}

} // namespace

std::vector<std::unique_ptr<SetupRow>> makeChannelSetupRows(PluginProcessor& processor, int channel)
{
    std::vector<std::unique_ptr<SetupRow>> rows;
    if constexpr (!zarvo::edition::single) {
        // The default note rises with the channel: channel 0 gets 36 and channel 5 gets 41.
        auto note = makeRow(processor, channel, ChannelSetting::midiNote, "MIDI NOTE",
                            "MIDI note that plays this channel", midiNoteText, 36 + channel);
        note->extendMenu = [p = &processor, channel](juce::PopupMenu& menu) {
            // The item's action copies the pointer and the channel, because it runs when the item
            // is chosen, after this callback has returned. It only stores the channel in
            // learnChannel; the note setting is not written here.
            menu.addItem(learnMenuItem, [p, channel] { p->learnChannel.store(channel); });
        };
        rows.push_back(std::move(note));
    }
    rows.push_back(makeRow(processor, channel, ChannelSetting::velocityCurve, "VELOCITY", "Velocity curve",
                           velocityCurveText, 0));
    rows.push_back(makeRow(processor, channel, ChannelSetting::chromatic, "CHROMATIC",
                           "Chromatic: every note on its MIDI channel plays this sound at the note's pitch",
                           chromaticText, 0));
    if constexpr (!zarvo::edition::single) {
        rows.push_back(makeRow(processor, channel, ChannelSetting::chromaticChannel, "CHROMATIC CH",
                               "MIDI channel for chromatic mode", [](int v) { return juce::String(v); },
                               channel + 1));
        rows.push_back(makeRow(processor, channel, ChannelSetting::output, "OUTPUT",
                               "Output: MAIN, or its own stereo output (the channel then leaves the main mix)",
                               outputText, 0));
    }
    return rows;
}

} // namespace ui
