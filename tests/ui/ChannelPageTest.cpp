/*
 * Checks a channel page apart from the full editor: where its controls sit, what they say, how its
 * setup rows clamp and reset, what enters the undo history and which areas get repainted. A page
 * is built when a test first asks for its channel, with actions that write text into a list, so an
 * action test ends in one string comparison. Changes go in through preset, setters or simulated
 * mouse events, and results are read from the processor, the page's members or the pixels of a
 * snapshot. Some texts, such as the one on Learn, are compared after a refresh because the page
 * takes them over there. The last tests open a whole editor to cover its timer and its real paste
 * action.
 */
#include "ControlFixture.h"
#include "EditorFixture.h"
#include "processor/Edition.h"
#include "ui/Actions.h"
#include "ui/ChannelPage.h"
#include "ui/ChannelSetupRows.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

namespace param = zarvo::param;
namespace row = zarvo::host::row;
using uitest::Mouse;
using Rect = juce::Rectangle<int>;

// An ordinary constant, so both sides of an expression that uses it are compiled in either
// edition. Blocks that must be left out of a build use the ZARVO_SINGLE_EDITION macro instead.
constexpr bool single = zarvo::edition::single;

// A channel page as the editor builds it, with actions that record their calls.
class ChannelPageTest : public uitest::ControlFixture {
protected:
    // The actions are in place before the first page exists, since page() can run only after this
    // constructor. They capture the fixture itself, so they are valid as long as the test object
    // lives.
    ChannelPageTest()
    {
        actions.randomChannel = [this](int c) { calls.add("random " + juce::String(c)); };
        actions.copyChannel = [this](int c) { calls.add("copy " + juce::String(c)); };
        actions.pasteChannel = [this](int c) { calls.add("paste " + juce::String(c)); };
        // The suffix records whether the expected component came along as the target: the browse
        // text here, the whole page in the menu action below. A wrong one turns the entry into
        // "browse 3 ?", so comparing the list also checks the target. page(c) returns the existing
        // page, as the call came from it.
        actions.browseSounds = [this](int c, juce::Component* target) {
            calls.add("browse " + juce::String(c) + (target == &page(c).browse ? " text" : " ?"));
        };
        actions.showChannelMenu = [this](int c, juce::Component* target) {
            calls.add("menu " + juce::String(c) + (target == &page(c) ? " page" : " ?"));
        };
    }

    // Builds the page on first use and returns the same object afterwards, so references taken in
    // a test stay valid. The index is not checked: channel has to be 0 to 5, the range of the
    // array. The bounds are set here because the page has no parent to lay it out.
    ui::ChannelPage& page(int channel = 0)
    {
        auto& slot = pages[static_cast<size_t>(channel)];
        if (slot == nullptr) {
            slot = std::make_unique<ui::ChannelPage>(context, actions, channel);
            slot->setBounds(0, 0, ui::ChannelPage::pageWidth, ui::ChannelPage::pageHeight);
        }
        return *slot;
    }

    // Finds a row by its label. A missing label is recorded as a failure without ending the test,
    // and the first row is returned so the caller still holds a valid reference; this needs a page
    // with at least one row.
    ui::SetupRow& setupRow(const juce::String& label, int channel = 0)
    {
        for (auto& r : page(channel).setupRows)
            if (r->label == label)
                return *r;
        ADD_FAILURE() << "no row " << label;
        return *page(channel).setupRows.front();
    }

    // The centre is taken in the component's own coordinates, so the click lands on it wherever
    // the page has placed it.
    static void click(juce::Component& c) { Mouse(c).click(c.getLocalBounds().getCentre().toFloat()); }

    ui::Actions actions;
    juce::StringArray calls;
    // Declared after actions and calls and therefore destroyed before them, so no page outlives
    // the actions it was built with or the list they write to.
    std::array<std::unique_ptr<ui::ChannelPage>, 6> pages;
};

// The positions are whole pixels in page coordinates, given as x, y, width and height. Knob
// columns in the tone section are 95 or 94 pixels apart (278, 373, 468, 562), so a single step
// width does not reproduce the table.
TEST_F(ChannelPageTest, ControlsSitAtTheirFixedRectangles)
{
    auto& p = page();
    struct Place {
        juce::Component* component;
        Rect bounds;
    };
    const std::vector<Place> places {
        { &p.wave, { 278, 43, 563, 42 } },
        { &p.knob(param::tone_pitch), { 278, 99, 90, 93 } },
        { &p.knob(param::tone_bend), { 373, 99, 90, 93 } },
        { &p.knob(param::tone_bend_time), { 468, 99, 90, 93 } },
        { &p.knob(param::tone_spectra), { 562, 99, 90, 93 } },
        { &p.knob(param::tone_timbre), { 657, 99, 90, 93 } },
        { &p.knob(param::tone_timb_env), { 752, 99, 90, 93 } },
        { &p.knob(param::tone_timb_dec), { 278, 196, 90, 93 } },
        { &p.knob(param::tone_decay), { 373, 196, 90, 93 } },
        { &p.knob(param::tone_dec_lo), { 468, 196, 90, 93 } },
        { &p.knob(param::tone_punch), { 562, 196, 90, 93 } },
        { &p.labelled(param::tone_decay_type), { 657, 196, 90, 93 } },
        { &p.toneView, { 278, 304, 563, 124 } },
        { &p.knob(param::mix), { 865, 156, 120, 124 } },
        { &p.knob(param::noise_filter_freq), { 1008, 80, 90, 93 } },
        { &p.knob(param::noise_filter_res), { 1104, 80, 90, 93 } },
        { &p.knob(param::noise_filter_env), { 1200, 80, 90, 93 } },
        { &p.knob(param::noise_attack), { 1296, 80, 90, 93 } },
        { &p.knob(param::noise_decay), { 1008, 177, 90, 93 } },
        { &p.knob(param::noise_dec_lo), { 1104, 177, 90, 93 } },
        { &p.labelled(param::noise_atk_mode), { 1206, 177, 216, 44 } },
        { &p.labelled(param::noise_decay_type), { 1206, 227, 216, 44 } },
        { &p.noiseView, { 1008, 304, 222, 124 } },
        { &p.filterView, { 1244, 304, 178, 124 } },
        { &p.knob(param::click_level), { 278, 480, 100, 101 } },
        { &p.knob(param::click_type), { 278, 608, 100, 101 } },
        { &p.knob(param::dist_amount), { 493, 530, 100, 101 } },
        { &p.knob(param::eq_freq), { 761, 480, 100, 101 } },
        { &p.knob(param::eq_gain), { 761, 608, 100, 101 } },
        { &p.knob(param::echo_feedback), { 975, 480, 86, 101 } },
        { &p.knob(param::echo_amount), { 1067, 480, 86, 101 } },
        { &p.knob(param::level), { 1190, 480, 110, 101 } },
        { &p.knob(param::pan), { 1310, 480, 100, 101 } },
        { &p.labelled(param::mute_group), { 1190, 616, 140, 48 } },
        { &p.readout, { 28, 633, 204, 115 } },
    };
    // EXPECT instead of ASSERT lets one run report every misplaced control. The number in the
    // message is the zero-based position in the table above.
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(places[i].component->getBounds(), places[i].bounds) << "place " << i;

    // The 26 knobs, each once; the lower sections' knobs are the large kind.
    EXPECT_EQ(p.knobs.size(), 26u);
    EXPECT_EQ(p.knob(param::pan).size, 58.0f);
    EXPECT_EQ(p.knob(param::pan).valueFontHeight, 16.0f);
    EXPECT_EQ(p.knob(param::mix).size, 84.0f);
    EXPECT_EQ(p.knob(param::tone_pitch).size, 54.0f);
    // An id that no control carries yields the first knob or the first labelled segment, not a
    // null reference. A wrong id therefore does not crash but silently reads another control.
    EXPECT_EQ(&p.knob(12345), p.knobs.front().get());
    EXPECT_EQ(&p.labelled(12345), p.labelledSegments.front().get());
}

// Widths that depend on the font are taken from preferredWidth or from a neighbour's right edge.
// Fixed numbers appear only for starting points, gaps and the limits a text may not cross.
TEST_F(ChannelPageTest, TextWidthsDecideTheirNeighbours)
{
    auto& p = page();
    EXPECT_EQ(p.paste.getX(), p.copy.getRight() + 16);
    EXPECT_EQ(p.paste.getY(), p.copy.getY());
    EXPECT_EQ(p.redo.getX(), p.undo.getRight() + 16);
    EXPECT_EQ(p.browse.getWidth(), p.browse.preferredWidth());

    EXPECT_EQ(p.filterType->getBounds().getPosition(), juce::Point<int>(1008, 43));
    EXPECT_EQ(p.filterType->getWidth(), p.filterType->preferredWidth());
    // The limit is 1422, which is also the right edge of the filter view: 1244 + 178.
    EXPECT_LE(p.filterType->getRight(), 1440 - 18) << "the filter types stay inside the NOISE section";
    EXPECT_EQ(p.distType->getBounds().getPosition(), juce::Point<int>(493, 484));
    // The sum is 742, so the longest allowed distortion row ends short of the EQ knobs, which
    // start at 761.
    EXPECT_LE(p.distType->getRight(), 260 + 214 + 268) << "the distortion types stay inside DIST";

    // The three echo texts form a chain, each placed from the right edge of the one before. Behind
    // the sync text come 8 + 48 + 6 + 70 = 132 pixels, so with a start of 975 and a limit of 1172
    // the sync text may be at most 65 wide.
    EXPECT_EQ(p.echoSync.getBounds(), Rect(975, 634, p.echoSync.preferredWidth(), 24));
    EXPECT_EQ(p.echoDivision.getBounds(), Rect(p.echoSync.getRight() + 8, 637, 48, 20));
    EXPECT_EQ(p.echoTempo.getBounds(), Rect(p.echoDivision.getRight() + 6, 637, 70, 20));
    EXPECT_LE(p.echoTempo.getRight(), 1172) << "the tempo text stays inside ECHO";

    // Every child stays inside the page and, in the left column, left of its line.
    for (auto* child : p.getChildren()) {
        EXPECT_TRUE(p.getLocalBounds().contains(child->getBounds())) << child->getBounds().toString();
        if (child->getX() < ui::ChannelPage::leftColumnWidth) {
            EXPECT_LE(child->getRight(), ui::ChannelPage::leftColumnWidth) << child->getBounds().toString();
        }
    }
}

TEST_F(ChannelPageTest, LeftColumnRowsAndActionTexts)
{
    auto& p = page();
    const int firstRow = single ? 176 : 212;
    // The first free position under the setup rows. Rows are 18 high and 23 apart, and the action
    // texts hang from this value at offsets of 14, 39, 64 and 89, so adding a row moves all of
    // them down by 23.
    const int y = firstRow + 23 * static_cast<int>(p.setupRows.size());
    for (size_t i = 0; i < p.setupRows.size(); ++i)
        EXPECT_EQ(p.setupRows[i]->getBounds(), Rect(28, firstRow + 23 * static_cast<int>(i), 204, 18));
    EXPECT_EQ(p.browse.getPosition(), juce::Point<int>(28, y + 14));
    EXPECT_EQ(p.random.getPosition(), juce::Point<int>(28, y + 39));
    EXPECT_EQ(p.copy.getPosition(), juce::Point<int>(28, y + 64));
    EXPECT_EQ(p.undo.getPosition(), juce::Point<int>(28, y + 89));
    EXPECT_EQ(p.undo.getHeight(), 18);

#if ZARVO_SINGLE_EDITION
    // The fixed number also pins the count of rows, which the formula above would follow silently:
    // 176 + 2 * 23 = 222.
    EXPECT_EQ(y, 222);
    EXPECT_EQ(p.browse.getY(), 236);
    EXPECT_EQ(p.undo.getY(), 311);
#else
    // Five rows here: 212 + 5 * 23 = 327.
    EXPECT_EQ(y, 327);
    EXPECT_EQ(p.mute->getBounds(), Rect(28, 172, p.mute->preferredWidth() + 2, 20));
    EXPECT_EQ(p.solo->getBounds(), Rect(p.mute->getRight() + 6, 172, p.solo->preferredWidth() + 2, 20));
    EXPECT_EQ(p.learn->getBounds(), Rect(108, 212, p.learn->preferredWidth() + 2, 18));
    // The name sits above the toggles; the state badge right of S stays in the column.
    EXPECT_LE(ui::ChannelPage::nameArea().getBottom(), p.mute->getY());
    // 232 is the right edge of the setup rows, 28 + 204. The badge starts 6 pixels right of the
    // solo toggle, and SILENT has to fit into what remains.
    EXPECT_LE(p.solo->getRight() + 6 + ui::badgeWidth("SILENT"), 232.0f);
#endif
}

// The four timbre knobs change their captions with the wave. One page is kept through all the
// waves, so the test also shows that captions switch on an existing page and are not fixed when it
// is built.
TEST_F(ChannelPageTest, TimbreCaptionsFollowTheWaveFamily)
{
    // One wave and the captions expected while it is selected. Groups can share three captions and
    // differ in the first: waves 12 and 37 both show FM AMOUNT, but SPREAD stands against FM
    // RATIO.
    struct Family {
        int wave;
        const char* spectra;
        const char* timbre;
        const char* timbreEnv;
        const char* timbreDecay;
    };
    const std::vector<Family> families {
        { 0, "SPECTRA", "TIMBRE", "TIMBRE ENV", "TIMBRE DECAY" },
        { 3, "DETUNE", "FILTER", "FILTER ENV", "FILTER DECAY" },
        { 5, "PULSE WIDTH", "FILTER", "FILTER ENV", "FILTER DECAY" },
        { 7, "MOD PITCH", "FILTER", "FILTER ENV", "FILTER DECAY" },
        { 8, "OSC 2 PITCH", "OSC MIX", "MIX VELOCITY", "OSC 2 DECAY" },
        { 37, "FM RATIO", "FM AMOUNT", "FM ENV", "FM DECAY" },
        { 12, "SPREAD", "FM AMOUNT", "FM ENV", "FM DECAY" },
        { 15, "PARTIAL PITCH", "PARTIALS", "BRIGHTNESS", "UPPER DECAY" },
        { 21, "STRETCH", "PARTIALS", "BRIGHTNESS", "UPPER DECAY" },
        { 39, "OVERTONE TUNE", "PARTIALS", "BRIGHTNESS", "UPPER DECAY" },
        { 35, "RESONANCE", "FILTER", "FILTER ENV", "FILTER DECAY" },
    };
    auto& p = page();
    for (const auto& f : families) {
        preset(0, param::tone_wave, f.wave);
        const std::pair<int, const char*> captions[] { { param::tone_spectra, f.spectra },
                                                       { param::tone_timbre, f.timbre },
                                                       { param::tone_timb_env, f.timbreEnv },
                                                       { param::tone_timb_dec, f.timbreDecay } };
        for (const auto& [id, caption] : captions) {
            EXPECT_EQ(p.knob(id).labelText(), caption) << "wave " << f.wave;
            // Of the waves listed, only wave 0 has no use for these four knobs. They keep a
            // caption there but count as disabled, while the decay knob checked below stays
            // enabled for all of them.
            EXPECT_EQ(p.knob(id).isEnabledForWave(), f.wave != 0) << "wave " << f.wave;
        }
        EXPECT_TRUE(p.knob(param::tone_decay).isEnabledForWave());
    }

    // The same knob is an attack time in mode 0 and a rate in the other modes tried here.
    for (const auto& [mode, caption] : { std::pair { 0, "ATTACK" }, { 1, "RATE" }, { 3, "RATE" }, { 4, "RATE" },
                                         { 12, "RATE" } }) {
        preset(0, param::noise_atk_mode, mode);
        EXPECT_EQ(p.knob(param::noise_attack).labelText(), caption) << "mode " << mode;
    }
    EXPECT_EQ(p.knob(param::mix).labelText(), "TONE " + ui::separatorDot + " NOISE");
    // Checked after the last wave of the table, so a caption the waves should not touch has been
    // through all the switches and still has its standard short label.
    EXPECT_EQ(p.knob(param::tone_decay).labelText(), ui::Context::shortLabel(param::tone_decay));
}

// Switching echo sync swaps which of the two texts is enabled, but both stay visible, so the row
// keeps its layout. The setting is preset with -1 in the place of a channel number.
TEST_F(ChannelPageTest, EchoTextInUseIsTheOneNotDimmed)
{
    auto& p = page();
    preset(-1, row::echo_sync, 1);
    EXPECT_TRUE(p.echoDivision.isEnabledForWave());
    EXPECT_FALSE(p.echoTempo.isEnabledForWave());
    preset(-1, row::echo_sync, 0);
    EXPECT_FALSE(p.echoDivision.isEnabledForWave());
    EXPECT_TRUE(p.echoTempo.isEnabledForWave());
    EXPECT_TRUE(p.echoDivision.isVisible() && p.echoTempo.isVisible());
}

TEST_F(ChannelPageTest, SetupRowTextsResetsAndClamps)
{
    // Where there are several channels the last one is used, because its reset values differ from
    // zero: note 41 and chromatic channel 6. A reset that ignored the channel would be easier to
    // miss on channel 0.
    const int channel = single ? 0 : 5;
    // Reads from the processor and not from the row, so the checks cover what was really stored.
    auto setting = [&](ChannelSetting kind) { return processor->getChannelSetting(kind, channel); };

    auto& velocity = setupRow("VELOCITY", channel);
    const std::pair<int, const char*> curves[] { { 0, "LIN" }, { 1, "LOG 1" }, { 3, "LOG 3" }, { 4, "OFFSET 1" },
                                                 { 5, "OFFSET 2" } };
    for (const auto& [v, text] : curves)
        EXPECT_EQ(velocity.format(v), text);
    // Values beyond the range are pulled to its end and not rejected: 9 becomes 5, the last curve.
    // The double click that follows puts the row back to its default.
    velocity.set(9);
    EXPECT_EQ(setting(ChannelSetting::velocityCurve), 5);
    Mouse(velocity).doubleClick({ 100.0f, 9.0f });
    EXPECT_EQ(setting(ChannelSetting::velocityCurve), 0);

    auto& chromatic = setupRow("CHROMATIC", channel);
    EXPECT_EQ(chromatic.format(0), "OFF");
    EXPECT_EQ(chromatic.format(1), "ON");
    chromatic.set(3);
    EXPECT_EQ(setting(ChannelSetting::chromatic), 1);
    Mouse(chromatic).doubleClick({ 100.0f, 9.0f });
    EXPECT_EQ(setting(ChannelSetting::chromatic), 0);
    // The tooltip ends with the current value, so it has to read OFF again after the reset.
    EXPECT_EQ(chromatic.getTooltip(),
              "Chromatic: every note on its MIDI channel plays this sound at the note's pitch: OFF");

#if !ZARVO_SINGLE_EDITION
    auto& note = setupRow("MIDI NOTE", channel);
    // Octaves are counted so that note 60 is C3: 36 / 12 = 3 with nothing left over, and 3 - 2
    // gives C1.
    EXPECT_EQ(note.format(36), "C1 " + ui::separatorDot + " 36");
    note.set(200);
    EXPECT_EQ(setting(ChannelSetting::midiNote), 127);
    // x 30 in the row is 58 on the page, left of the Learn text, which begins at 108.
    Mouse(note).doubleClick({ 30.0f, 9.0f });
    EXPECT_EQ(setting(ChannelSetting::midiNote), 41);

    auto& chromaticChannel = setupRow("CHROMATIC CH", channel);
    // This range starts at 1 because MIDI channels do, so 0 is raised to 1 and 40 is lowered to
    // 16.
    chromaticChannel.set(0);
    EXPECT_EQ(setting(ChannelSetting::chromaticChannel), 1);
    chromaticChannel.set(40);
    EXPECT_EQ(setting(ChannelSetting::chromaticChannel), 16);
    EXPECT_EQ(chromaticChannel.format(16), "16");
    Mouse(chromaticChannel).doubleClick({ 100.0f, 9.0f });
    EXPECT_EQ(setting(ChannelSetting::chromaticChannel), 6);

    auto& output = setupRow("OUTPUT", channel);
    output.set(9);
    EXPECT_EQ(setting(ChannelSetting::output), 6);
    output.refresh();
    EXPECT_EQ(output.format(output.get()), "OUT 6");
    EXPECT_EQ(output.format(0), "MAIN");
    Mouse(output).doubleClick({ 100.0f, 9.0f });
    EXPECT_EQ(setting(ChannelSetting::output), 0);
#endif
}

// Puts the rows other than VELOCITY to their maximum first, which must leave the history empty.
// That also sets chromatic to 1, the value used at the end to show that undoing the curve leaves
// the other settings as they are.
TEST_F(ChannelPageTest, OnlyTheVelocityCurveIsAnUndoStep)
{
    auto& p = page();
    for (auto& r : p.setupRows)
        if (r->label != "VELOCITY")
            r->set(r->maximum);
    EXPECT_FALSE(processor->canUndo()) << "plain settings leave the history alone";

    setupRow("VELOCITY").set(3);
    EXPECT_TRUE(processor->canUndo());
    // Repeating the value must not add a step. If it did, the single undo below would leave the
    // curve at 3 and another step would remain.
    setupRow("VELOCITY").set(3);
    processor->undo();
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::velocityCurve, 0), 0);
    EXPECT_FALSE(processor->canUndo()) << "setting the same curve again made no step";
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::chromatic, 0), 1) << "undo keeps the plain settings";
}

// The order of the clicks fixes the order in the compared string. With several channels the test
// uses channel 3, so a page that passed 0 instead of its own number would be noticed.
TEST_F(ChannelPageTest, ActionTextsCallTheirActions)
{
    auto& p = page(single ? 0 : 3);
    const int c = single ? 0 : 3;
    for (auto* text : { &p.browse, &p.random, &p.copy, &p.paste })
        click(*text);
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    Mouse mouse(p);
    // Press and release both carry the right button. The list must end with exactly one menu
    // entry, so the pair opens the menu once and not once per event.
    mouse.down({ 40.0f, 150.0f }, right);
    mouse.up({ 40.0f, 150.0f }, right);
    const auto n = juce::String(c);
    EXPECT_EQ(calls.joinIntoString(","),
              "browse " + n + " text,random " + n + ",copy " + n + ",paste " + n + ",menu " + n + " page");

    EXPECT_EQ(p.random.text, single ? "Random sound" : "Random channel");
    EXPECT_EQ(p.browse.getTooltip(),
              single ? "Hear the sounds and load one" : "Hear single sounds and load one into this channel");
    EXPECT_EQ(p.copy.colour, 1);
    EXPECT_EQ(p.undo.getTooltip(), "");
}

// The enabled state is read straight after each edit and click with no refresh in between. The
// test relies on the default decay being different from 7, since after undo it only asks for
// another value.
TEST_F(ChannelPageTest, UndoAndRedoFollowTheHistory)
{
    auto& p = page();
    EXPECT_FALSE(p.undo.isActionEnabled());
    EXPECT_FALSE(p.redo.isActionEnabled());
    p.knob(param::tone_decay).setValueAsEdit(7);
    EXPECT_TRUE(p.undo.isActionEnabled());
    click(p.undo);
    EXPECT_NE(valueOf(0, param::tone_decay), 7);
    EXPECT_TRUE(p.redo.isActionEnabled());
    click(p.redo);
    EXPECT_EQ(valueOf(0, param::tone_decay), 7);
    EXPECT_FALSE(p.redo.isActionEnabled());
}

TEST_F(ChannelPageTest, ReadoutShowsTheLastTouchedControl)
{
    auto& p = page();
    auto& decay = p.knob(param::noise_decay);
    decay.setValueAsEdit(30);
    p.refresh();
    // Only the end of the caption is compared, so whatever the readout puts before the control's
    // name is left open.
    EXPECT_TRUE(p.readout.captionText().endsWith("NOISE DECAY")) << p.readout.captionText();
    EXPECT_EQ(p.readout.valueText(), decay.longValueText());
    EXPECT_EQ(context.lastControlId, param::noise_decay);
}

// A channel name takes precedence over the wave name and is shown in capitals. Without one the
// wave name appears as it is written, which is why "Sine" keeps its small letters.
TEST_F(ChannelPageTest, NameIsTheChannelNameInCapitalsOrTheWave)
{
    auto& p = page();
    preset(0, param::tone_wave, 0);
    EXPECT_EQ(p.displayedName(), "Sine");
    preset(0, param::tone_wave, 1);
    EXPECT_EQ(p.displayedName(), ui::waveNameAsWritten(1));
    processor->setChannelName(0, "kick in");
    EXPECT_EQ(p.displayedName(), "KICK IN");
}

// A name too long for the column is fitted into its area: nothing of it reaches the
// column's line or the toggles below.
TEST_F(ChannelPageTest, LongNameStaysInItsArea)
{
    auto& p = page();
    processor->setChannelName(0, "WWWWWWWWWWWWWWWW");
    const auto image = p.createComponentSnapshot(p.getLocalBounds(), true, 1.0f);
    // A blank spot of the column: right of the setup rows, which end at 232, and left of the
    // column's edge. The areas below are compared with its colour.
    const auto background = image.getPixelAt(245, 180);
    const auto name = ui::ChannelPage::nameArea();
    // ASSERT ends the test at the first stray pixel, which avoids one message for each of them.
    for (int y = name.getY(); y < name.getBottom(); ++y)
        for (int x = name.getRight() + 1; x < ui::ChannelPage::leftColumnWidth; ++x)
            ASSERT_EQ(image.getPixelAt(x, y), background) << x << ", " << y;
    // Counts pixels along the middle of the name that differ from the background. Without this
    // check, a page that drew no name at all would pass the two scans for stray pixels.
    int inked = 0;
    for (int x = name.getX(); x < name.getRight(); ++x)
        inked += image.getPixelAt(x, name.getCentreY()) != background ? 1 : 0;
    EXPECT_GT(inked, 20) << "the name is drawn";
    // The scan stops at 170, just above the mute and solo toggles at 172, whose pixels would
    // otherwise count as a spill.
    for (int y = name.getBottom() + 2; y < 170; ++y)
        for (int x = 0; x < ui::ChannelPage::leftColumnWidth; ++x)
            ASSERT_EQ(image.getPixelAt(x, y), background) << x << ", " << y;
}

TEST_F(ChannelPageTest, NameAreaMouse)
{
    auto& p = page();
    const auto right = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    Mouse mouse(p);
    auto rightClick = [&](juce::Point<float> at) {
        mouse.down(at, right);
        mouse.up(at, right);
    };

    mouse.click({ 60.0f, 150.0f });
    // Waits before looking, so a name field that opened with a delay would be found too.
    uitest::pump(500);
    EXPECT_EQ(p.nameEditor(), nullptr) << "a single click does nothing";
    // The first point lies right of the left column, the second in the column but below the name.
    rightClick({ 400.0f, 150.0f });
    rightClick({ 60.0f, 200.0f });
    EXPECT_TRUE(calls.isEmpty()) << "right clicks outside the name do nothing";

    // The handler is called directly with an event whose click count is 2, so the result does not
    // depend on how fast two simulated clicks follow each other.
    p.mouseDoubleClick(mouse.event({ 60.0f, 150.0f }, {}, 2));
    ASSERT_NE(p.nameEditor(), nullptr);
    EXPECT_EQ(p.nameEditor()->getBounds(), Rect(24, 134, 212, 30));
    rightClick({ 60.0f, 150.0f });
    EXPECT_TRUE(calls.isEmpty()) << "no channel menu while the name field is open";

    p.nameEditor()->setText("snare", false);
    // Calls the Return handler directly, as setText with false sends no change message. The name
    // is stored as typed, and capitals are applied only for display. The menu opening again at the
    // end shows that the field has closed.
    p.nameEditor()->onReturnKey();
    uitest::pump(50);
    EXPECT_EQ(processor->getChannelName(0), "snare");
    EXPECT_EQ(p.displayedName(), "SNARE");
    rightClick({ 60.0f, 150.0f });
    EXPECT_EQ(calls.joinIntoString(","), "menu 0 page");
}

TEST_F(ChannelPageTest, RefreshPicksUpTheSilentStateAndTheFlash)
{
    auto& p = page();
    p.refresh();
    // The flash is stored as the time at which it ends, here 110 ms ahead, and the snapshot has to
    // be taken before then. Setting it to 0 puts the end in the past, which turns the bar dark.
    context.hitFlashUntil[0] = juce::Time::getMillisecondCounterHiRes() + 110.0;
    const auto lit = p.createComponentSnapshot({ 0, 0, 259, 10 });
    EXPECT_EQ(lit.getPixelAt(100, 4), ui::theme::colour(1));
    context.hitFlashUntil[0] = 0.0;
    const auto dark = p.createComponentSnapshot({ 0, 0, 259, 10 });
    EXPECT_EQ(dark.getPixelAt(100, 4), ui::theme::colour(0));
#if !ZARVO_SINGLE_EDITION
    preset(0, row::mute, 1);
    const auto muted = p.createComponentSnapshot({ 0, 0, 259, 200 });
    EXPECT_EQ(muted.getPixelAt(245, 180), ui::theme::colour(3)) << "a silent channel's page";
#endif
}

// Records the areas a component and its children ask to repaint, in its coordinates.
struct RepaintRecorder : juce::CachedComponentImage {
    explicit RepaintRecorder(juce::Component& c) : component(c) {}
    void paint(juce::Graphics&) override {}
    // A request to repaint everything is recorded as the full local bounds, so both kinds of
    // request end up in one list.
    bool invalidateAll() override { return invalidate(component.getLocalBounds()); }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.push_back(area);
        // True lets JUCE pass the repaint on as usual; the recorder only listens.
        return true;
    }
    void releaseResources() override {}

    juce::Component& component;
    std::vector<Rect> areas;
};

TEST_F(ChannelPageTest, RefreshRepaintsOnlyWhatChanged)
{
    auto& p = page();
    // JUCE drops repaint requests of a component that is not visible, and the recorder would then
    // stay empty for the wrong reason.
    p.setVisible(true);
    // The page takes ownership in the next call, so the test must not delete the recorder itself.
    auto* recorder = new RepaintRecorder(p);
    p.setCachedComponentImage(recorder);
    // The first refreshes bring the page up to date with the processor. What they repaint is
    // discarded, so that the next one starts from a settled state.
    p.refresh();
    p.refresh();
    recorder->areas.clear();

    p.refresh();
    EXPECT_TRUE(recorder->areas.empty()) << "at rest nothing repaints";

    context.hitFlashUntil[0] = juce::Time::getMillisecondCounterHiRes() + 110.0;
    // The second refresh finds the flash still lit and must add nothing, which is why one area is
    // expected after two calls.
    p.refresh();
    p.refresh();
    EXPECT_EQ(recorder->areas, std::vector<Rect> { Rect(0, 2, 259, 6) }) << "the flash bar alone, once";
    recorder->areas.clear();

    preset(0, param::tone_wave, 9);
    p.refresh();
    EXPECT_EQ(recorder->areas, std::vector<Rect> { p.getLocalBounds() }) << "a new wave name repaints the page";
    recorder->areas.clear();

    setupRow("VELOCITY").set(2);
    p.refresh();
    // The order counts in this comparison: the row first, then Undo. Undo shows up because it was
    // disabled until now; had an earlier step enabled it, nothing about it would have changed.
    EXPECT_EQ(recorder->areas, (std::vector<Rect> { setupRow("VELOCITY").getBounds(), p.undo.getBounds() }))
        << "the row and Undo, which the new undo step enabled";
    // Removes and deletes the recorder, so its pointer is dead from here on.
    p.setCachedComponentImage(nullptr);
}

#if !ZARVO_SINGLE_EDITION

// One slot in the processor holds the learning channel, with -1 for none. Clicking Learn on
// another page takes the slot over, and clicking it on the page that holds it clears it. A page
// notices a change made elsewhere at its next refresh, so both are refreshed before their texts
// are compared.
TEST_F(ChannelPageTest, LearnTogglesTheProcessorSlot)
{
    auto& first = page(1);
    auto& second = page(2);
    click(*first.learn);
    EXPECT_EQ(processor->learnChannel.load(), 1);
    first.refresh();
    EXPECT_EQ(first.learn->text, "Waiting");
    EXPECT_EQ(first.learn->colour, 1);
    // The width follows the text, so it has to be set again when "Learn" turns into "Waiting".
    EXPECT_EQ(first.learn->getWidth(), first.learn->preferredWidth() + 2);

    click(*second.learn);
    EXPECT_EQ(processor->learnChannel.load(), 2);
    first.refresh();
    second.refresh();
    EXPECT_EQ(first.learn->text, "Learn");
    EXPECT_EQ(first.learn->colour, 2);
    EXPECT_EQ(second.learn->text, "Waiting");

    click(*second.learn);
    EXPECT_EQ(processor->learnChannel.load(), -1);
    second.refresh();
    EXPECT_EQ(second.learn->text, "Learn");
    EXPECT_EQ(second.learn->getTooltip(), "The next note that comes in becomes this channel's note");
}

TEST_F(ChannelPageTest, LearnFromTheRowMenuAndTheNextNote)
{
    auto& p = page(4);
    auto& note = setupRow("MIDI NOTE", 4);
    // A press alone is enough to bring up the row's menu; the test then runs the item's action by
    // hand.
    Mouse(note).down({ 30.0f, 9.0f }, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    const auto item = menus.item(ui::learnMenuItem);
    ASSERT_TRUE(item.action != nullptr);
    item.action();
    EXPECT_EQ(processor->learnChannel.load(), 4);
    bool listed = false;
    const auto valueMenu = note.buildValueMenu();
    for (juce::PopupMenu::MenuItemIterator it(valueMenu); it.next();)
        listed = listed || it.getItem().text == ui::learnMenuItem;
    EXPECT_TRUE(listed) << "the value list offers learning too";

    processor->setRateAndBufferSizeDetails(44100.0, 256);
    processor->prepareToPlay(44100.0, 256);
    juce::AudioBuffer<float> buffer(processor->getTotalNumOutputChannels(), 256);
    juce::MidiBuffer midi;
    // Any incoming note ends learning: processing this block stores 50 as the note of channel 4
    // and puts the slot back to -1. By the octave count used in the row, 50 is 4 * 12 + 2, hence
    // D2.
    midi.addEvent(juce::MidiMessage::noteOn(1, 50, static_cast<juce::uint8>(100)), 0);
    processor->processBlock(buffer, midi);

    EXPECT_EQ(processor->learnChannel.load(), -1);
    EXPECT_EQ(processor->getChannelSetting(ChannelSetting::midiNote, 4), 50);
    p.refresh();
    EXPECT_EQ(p.learn->text, "Learn");
    EXPECT_EQ(note.format(note.get()), "D2 " + ui::separatorDot + " 50");
}

TEST_F(ChannelPageTest, StateBadgeIsFilledForSoloAndOutlinedWhenSilent)
{
    auto& p = page(1);
    preset(1, row::solo, 1);
    auto image = p.createComponentSnapshot({ 0, 0, 259, 200 });
    // The badge begins 6 pixels right of the solo toggle, so this point is 2 pixels inside its
    // left edge: past the outline and before the lettering. A filled badge shows its fill here, an
    // outlined one the page behind it.
    const auto badgeAt = juce::Point<int>(p.solo->getRight() + 8, p.solo->getY() + 3);
    EXPECT_EQ(image.getPixelAt(badgeAt.x, badgeAt.y), ui::theme::colour(1)) << "SOLO is a filled badge";
    preset(1, row::solo, 0);
    // Solo on channel 2 silences channel 1, whose own solo has just been switched off.
    preset(2, row::solo, 1);
    image = p.createComponentSnapshot({ 0, 0, 259, 200 });
    EXPECT_EQ(image.getPixelAt(badgeAt.x, badgeAt.y), ui::theme::colour(3)) << "SILENT is only outlined";
}

#else

// The kit controls are null pointers in this edition and not merely hidden, so code shared by both
// editions must test them before use.
TEST_F(ChannelPageTest, SingleEditionHasNoKitControls)
{
    auto& p = page();
    EXPECT_EQ(p.mute, nullptr);
    EXPECT_EQ(p.solo, nullptr);
    EXPECT_EQ(p.learn, nullptr);
    ASSERT_EQ(p.setupRows.size(), 2u);
    EXPECT_EQ(p.setupRows[0]->label, "VELOCITY");
    EXPECT_EQ(p.setupRows[1]->label, "CHROMATIC");
    EXPECT_EQ(p.setupRows[0]->getBounds(), Rect(28, 176, 204, 18));
    EXPECT_EQ(p.setupRows[1]->getBounds(), Rect(28, 199, 204, 18));
    EXPECT_EQ(p.random.text, "Random sound");
}

// The height starts at 120 and drops in steps of 4 until the text is at most 210 wide. The two
// width checks prove that it is the largest step that fits, since 4 more would be too wide.
// Shrinking ends at 48, even for twenty letters.
TEST_F(ChannelPageTest, SingleWaveCodeShrinksToFit)
{
    EXPECT_EQ(ui::ChannelPage::waveCodeHeight("A1"), 120.0f);
    const float wider = ui::ChannelPage::waveCodeHeight("WW1");
    EXPECT_LT(wider, 120.0f);
    EXPECT_EQ(std::fmod(120.0f - wider, 4.0f), 0.0f);
    EXPECT_LE(ui::displayFont(wider, -0.02f).getStringWidthFloat("WW1"), 210.0f);
    EXPECT_GT(ui::displayFont(wider + 4.0f, -0.02f).getStringWidthFloat("WW1"), 210.0f);
    EXPECT_EQ(ui::ChannelPage::waveCodeHeight("WWWWWWWWWWWWWWWWWWWW"), 48.0f);
}

#endif

} // namespace

namespace {

using ChannelPageInEditor = EditorFixture;

// The editor's timer refreshes the channel page that shows and leaves the hidden ones.
TEST_F(ChannelPageInEditor, TimerRefreshesTheShowingPage)
{
    auto& editor = open();
    // Page numbers run one ahead of the channel index: 1 shows the first channel's page and 2,
    // further down, shows pages[1].
    editor.showPage(1);
    auto& pages = editor.getContent().channelPages;
    // ASSERT, because front() and pages[1] below need these entries to exist.
    ASSERT_EQ(pages.size(), static_cast<size_t>(zarvo::edition::playedChannels));
    auto& shown = *pages.front();
    EXPECT_TRUE(shown.isVisible());

    processor->setChannelName(0, "rim");
    // The timer's handler is called directly, so the test need not wait for a tick.
    editor.timerCallback();
    EXPECT_EQ(shown.displayedName(), "RIM");
#if !ZARVO_SINGLE_EDITION
    processor->learnChannel.store(1);
    editor.timerCallback();
    EXPECT_EQ(pages[1]->learn->text, "Learn") << "a hidden page is not refreshed";
    editor.showPage(2);
    editor.timerCallback();
    EXPECT_EQ(pages[1]->learn->text, "Waiting");
#endif
}

// Paste without a copied channel on the clipboard changes nothing and leaves no undo step.
TEST_F(ChannelPageInEditor, PasteWithoutAChannelChangesNothing)
{
    // This click runs the editor's own paste action, where ChannelPageTest would only record the
    // call. The kit is captured before and after, so a change in any compared part of it would
    // show, not just one in the first channel.
    auto& editor = open();
    editor.showPage(1);
    const auto before = processor->captureKit();
    auto& page = *editor.getContent().channelPages.front();
    Mouse(page.paste).click(page.paste.getLocalBounds().getCentre().toFloat());
    uitest::pump(50);
    EXPECT_TRUE(PluginEditor::kitsEqual(before, processor->captureKit(), true));
    EXPECT_FALSE(processor->canUndo());
}

} // namespace
