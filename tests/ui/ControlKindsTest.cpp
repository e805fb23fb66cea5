/*
 * Checks the single kinds of control by painting them into images, sending them made-up mouse
 * events and reading the parameter, the menu and the undo steps afterwards. Painting is judged by
 * counting pixels of an exact palette colour inside a chosen area. Menus go to the fixture's
 * catcher, which keeps the last one and can choose an item from it. Where a single click might act
 * late, a test waits out the click delay before it checks that nothing opened.
 */
#include "ControlFixture.h"
#include "ui/Fonts.h"
#include "ui/Knob.h"
#include "ui/LevelBar.h"
#include "ui/Segments.h"
#include "ui/Theme.h"
#include "ui/ToggleBox.h"
#include "ui/ValueText.h"
#include "ui/ValueTexts.h"
#include "ui/WaveSelector.h"

#include <numeric>

namespace {

using ControlKinds = uitest::ControlFixture;
using uitest::Mouse;
namespace row = zarvo::host::row;
namespace param = zarvo::param;

juce::Image snapshotOf(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds());
}

// Pixels of exactly this colour inside the area.
int countColour(const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area)
{
    int n = 0;
    // Clipping first means an area that reaches past the image adds nothing to the count.
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt(x, y) == colour ? 1 : 0;
    return n;
}

// Reads the theme in force at the time of the call. The tests use entry 0 as background, 1 as
// foreground and 3 as the silent colour.
juce::Colour palette(int n)
{
    return ui::theme::colours()[static_cast<size_t>(n)];
}

TEST_F(ControlKinds, KnobArcs)
{
    ui::Knob knob(context, 0, param::tone_bend, 50.0f);
    knob.setSize(60, 100);
    // Only the upper half is counted. The value text of a knob this size starts at y 69, so its
    // pixels cannot be mistaken for the arc.
    const juce::Rectangle<int> dial(0, 0, 60, 50);
    const auto foreground = palette(1);

    preset(0, param::tone_bend, 0);
    EXPECT_EQ(countColour(snapshotOf(knob), foreground, dial), 0) << "no value arc at 0";
    preset(0, param::tone_bend, 100);
    EXPECT_GT(countColour(snapshotOf(knob), foreground, dial), 100);

    knob.bipolar = true;
    preset(0, param::tone_bend, 50);
    auto image = snapshotOf(knob);
    const int tick = countColour(image, foreground, dial);
    EXPECT_GT(tick, 0);
    // The small area around the top centre holds as many foreground pixels as the whole dial, so
    // there are none elsewhere: at 50 a bipolar knob has no arc.
    EXPECT_EQ(countColour(image, foreground, {28, 0, 4, 7}), tick) << "only the tick at the top";

    preset(0, param::tone_bend, 80); // the arc runs clockwise from the top
    image = snapshotOf(knob);
    // The two areas leave out columns 29 and 30 at the centre, where the tick sits, so the left
    // one must be empty while the right one holds the arc.
    EXPECT_GT(countColour(image, foreground, {31, 0, 29, 50}), 20);
    EXPECT_EQ(countColour(image, foreground, {0, 0, 29, 50}), 0);
}

TEST_F(ControlKinds, KnobTextEntryOnlyFromTheValueText)
{
    ui::Knob knob(context, 0, param::tone_decay, 50.0f);
    knob.setSize(60, 100);
    EXPECT_EQ(knob.valueArea(), juce::Rectangle<int>(0, 69, 60, 20)); // below the 12-pixel caption
    knob.labelFontHeight = 14.0f;
    knob.valueFontHeight = 16.0f;
    // The caption grew from 12 to 14, and the top of the area moves down by the same 2 pixels,
    // from 69 to 71. Its height goes from 20 to 22.
    EXPECT_EQ(knob.valueArea(), juce::Rectangle<int>(0, 71, 60, 22));
    // The point lies inside the value area, y 71 to 92, and the knob still reports the click as
    // not handled by itself.
    EXPECT_FALSE(knob.handleClick(Mouse(knob).event({30, 80})));
}

TEST(KnobUnits, SplitOnlyATrailingUnit)
{
    struct Case {
        const char* text;
        const char* number;
        const char* unit;
    };
    // A split needs both a number and a unit it knows after the last space. "F#1 92.5 Hz"
    // therefore keeps its inner space in the number, while "12 BPM" and "LEVEL 3" stay whole, as
    // do texts with an empty side.
    const Case cases[] = {
        {"2.40 kHz", "2.40", "kHz"}, {"120 ms", "120", "ms"}, {"-6 dB", "-6", "dB"},
        {"F#1 92.5 Hz", "F#1 92.5", "Hz"}, {"OFF", nullptr, nullptr}, {"LEVEL 3", nullptr, nullptr},
        {" kHz", nullptr, nullptr}, {"5 ", nullptr, nullptr}, {"12 BPM", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto split = ui::splitNumberAndUnit(c.text);
        // This must stop the test on a mismatch, since the comparisons below would otherwise read
        // a null expected text.
        ASSERT_EQ(split.has_value(), c.number != nullptr) << c.text;
        if (split) {
            EXPECT_EQ(split->first, c.number);
            EXPECT_EQ(split->second, c.unit);
        }
    }
}

std::unique_ptr<ui::Segments> attackModes(ui::Context& context)
{
    // A segment is a label with its first and last value: AD covers 0 alone, LFO 1 to 3 and CLAP 4
    // to 12, which makes 13 values without a gap.
    auto segments = std::make_unique<ui::Segments>(
        context, 0, param::noise_atk_mode, std::vector<ui::Segment> {{"AD", 0, 0}, {"LFO", 1, 3}, {"CLAP", 4, 12}});
    segments->setSize(segments->preferredWidth(), 24);
    return segments;
}

float cellCentre(const ui::Segments& s, size_t i)
{
    // The cells start after a 1-pixel outline. With widths 40, 50 and 60, the centre of cell 1 is
    // 1 + 40 + 25 = 66.
    return 1.0f + std::accumulate(s.widths.begin(), s.widths.begin() + static_cast<std::ptrdiff_t>(i), 0.0f)
         + s.widths[i] / 2.0f;
}

TEST_F(ControlKinds, SegmentCellsFitTheirWidestText)
{
    auto segments = attackModes(context);
    ASSERT_EQ(segments->widths.size(), 3u);
    const auto font = ui::textFont(13.0f, true, 0.045f);
    // A cell is sized for the longest text its range can show, not for the bare label, with at
    // least 18 pixels to spare. Values 4 to 12 are nine claps, so the last one reads "CLAP 9".
    EXPECT_GE(segments->widths[1], font.getStringWidthFloat("LFO 3") + 18.0f);
    EXPECT_GE(segments->widths[2], font.getStringWidthFloat("CLAP 9") + 18.0f);
    EXPECT_EQ(segments->preferredWidth(),
              static_cast<int>(std::ceil(2.0f + std::accumulate(segments->widths.begin(), segments->widths.end(), 0.0f))));
}

TEST_F(ControlKinds, SegmentClicksSelectOrListTheirRange)
{
    // Starting inside the CLAP range makes the first click a real change.
    preset(0, param::noise_atk_mode, 6);
    auto segments = attackModes(context);
    Mouse mouse(*segments);

    // AD holds a single value, so the click sets it at once and needs no menu.
    mouse.click({cellCentre(*segments, 0), 12});
    EXPECT_EQ(valueOf(0, param::noise_atk_mode), 0);
    EXPECT_EQ(menus.shown, 0);

    mouse.click({cellCentre(*segments, 2), 12});
    ASSERT_EQ(menus.shown, 1);
    const auto items = menus.items();
    ASSERT_EQ(items.size(), 9u);
    for (size_t i = 0; i < items.size(); ++i) {
        // Item ids are the value plus 1, because JUCE reports 0 for a dismissed menu. The first
        // clap is value 4 with id 5, and choosing id 8 below sets value 7.
        EXPECT_EQ(items[i].itemID, static_cast<int>(i) + 5);
        // The value is 0 after the click on AD, which lies outside this list.
        EXPECT_FALSE(items[i].isTicked);
    }
    EXPECT_EQ(items[0].text, "Clap 1");
    menus.choose(8);
    EXPECT_EQ(valueOf(0, param::noise_atk_mode), 7);

    // Outside every cell (the outline row) the click is still the segments' own.
    mouse.click({cellCentre(*segments, 1), 0.5f});
    uitest::pump(ui::ParamControl::clickDelayMs + 150);
    EXPECT_EQ(menus.shown, 1);
    EXPECT_EQ(segments->textEntry(), nullptr);
    // The AD click and the chosen clap are one step each. The preset and the click on the outline
    // add none.
    EXPECT_EQ(undoSteps(), 2);

    // Without a clicked range the list is the whole parameter.
    juce::PopupMenu all;
    segments->fillList(all);
    EXPECT_EQ(all.getNumItems(), 13);
}

TEST_F(ControlKinds, ToggleTogglesAndADoubleClickTogglesTwice)
{
    preset(0, param::mute_group, 0);
    ui::ToggleBox toggle(context, 0, param::mute_group, "GROUP");
    toggle.setSize(toggle.preferredWidth(), 24);
    toggle.labelFunction = [] { return juce::String("IGNORED"); };
    // The width is measured from the text given to the constructor, even with a labelFunction set.
    EXPECT_EQ(toggle.preferredWidth(),
              static_cast<int>(std::ceil(ui::textFont(14.0f, true, 0.045f).getStringWidthFloat("GROUP"))) + 16);
    Mouse mouse(toggle);
    mouse.click({5, 5});
    EXPECT_EQ(valueOf(0, param::mute_group), 1);
    mouse.doubleClick({5, 5});
    EXPECT_EQ(valueOf(0, param::mute_group), 1); // on, off, on: no reset
    uitest::pump(ui::ParamControl::clickDelayMs + 150);
    EXPECT_EQ(menus.shown, 0);
    // One step from the single click and two from the double click.
    EXPECT_EQ(undoSteps(), 3);
}

TEST_F(ControlKinds, FilledTextUsesTheSilentColour)
{
    preset(0, param::mute_group, 1);
    ui::ToggleBox toggle(context, 0, param::mute_group, "GROUP");
    toggle.setSize(80, 24);
    auto segments = attackModes(context);
    const auto background = palette(0);
    const auto silent = palette(3);
    // A filled box draws its text in the background colour, so finding that colour means the text
    // was painted on the fill.
    EXPECT_GT(countColour(snapshotOf(toggle), background, toggle.getLocalBounds()), 0);
    EXPECT_GT(countColour(snapshotOf(*segments), background, segments->getLocalBounds()), 0);
#if ZARVO_SINGLE_EDITION
    EXPECT_EQ(countColour(snapshotOf(toggle), silent, toggle.getLocalBounds()), 0);
#else
    preset(1, row::solo, 1); // channel 1 soloed: channel 0 is silent
    EXPECT_EQ(countColour(snapshotOf(toggle), background, toggle.getLocalBounds()), 0);
    EXPECT_GT(countColour(snapshotOf(toggle), silent, toggle.getLocalBounds()), 0);
    EXPECT_GT(countColour(snapshotOf(*segments), silent, segments->getLocalBounds()), 0);
#endif
}

TEST_F(ControlKinds, WaveListGroupsFamiliesInFourColumns)
{
    preset(0, param::tone_wave, 12);
    ui::WaveSelector wave(context, 0);
    juce::PopupMenu menu;
    wave.fillList(menu);

    juce::StringArray headers;
    std::vector<int> breaksAfter;
    int waves = 0;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const auto& item = it.getItem();
        if (item.isSectionHeader) {
            headers.add(item.text);
            continue;
        }
        const int w = item.itemID - 1;
        // The counter runs along with the items, so this also proves that the waves are listed in
        // order, with no gap or repeat, from 0 to 39.
        EXPECT_EQ(w, waves++);
        EXPECT_EQ(item.text, ui::waveCode(w) + "   " + ui::waveName(w));
        EXPECT_EQ(item.isTicked, w == 12);
        if (item.shouldBreakAfter)
            breaksAfter.push_back(w);
    }
    EXPECT_EQ(waves, 40);
    EXPECT_EQ(headers.joinIntoString("|"),
              "Analog|Ring and T-bridge|FM|Harmonic|Tuned percussion|Drum head|Cymbal|Drum head (extra)");
    // Breaks after waves 8, 21 and 34 give columns of 9, 13, 13 and 5 waves, 40 together.
    EXPECT_EQ(breaksAfter, (std::vector<int> {8, 21, 34}));
}

TEST_F(ControlKinds, LevelBarFillsItsWidthAndNeverTypes)
{
    ui::LevelBar bar(context, 0);
    bar.setSize(100, 16);
    const juce::Rectangle<int> rightEnd(97, 7, 3, 2);

    preset(0, param::level, 50);
    // The area is 3 by 2 pixels, so 6 means that a full level of 50 reaches the very last column.
    EXPECT_EQ(countColour(snapshotOf(bar), palette(1), rightEnd), 6);
    preset(0, param::level, 0);
    auto image = snapshotOf(bar);
    EXPECT_EQ(countColour(image, palette(1), bar.getLocalBounds()), 0);
    EXPECT_EQ(image.getPixelAt(50, 8).getAlpha(), 64); // the track only

    Mouse mouse(bar);
    mouse.click({50, 8});
    uitest::pump(ui::ParamControl::clickDelayMs + 150);
    EXPECT_EQ(bar.textEntry(), nullptr);
    EXPECT_EQ(menus.shown, 0);
    mouse.doubleClick({50, 8});
    // The level was 0 before, so the double click is what brings it back to 50.
    EXPECT_EQ(valueOf(0, param::level), 50);
}

TEST_F(ControlKinds, ValueTextFormatter)
{
    preset(0, param::pan, 26);
    ui::ValueText text(context, 0, param::pan, "PAN");
    EXPECT_EQ(text.valueText(), param(0, param::pan)->getCurrentValueAsText());
    text.formatter = [](int v) { return "<" + juce::String(v) + ">"; };
    // The formatter gets the plain integer value and replaces the host parameter's own text.
    EXPECT_EQ(text.valueText(), "<26>");
}

} // namespace
