#include "ControlFixture.h"
#include "RepaintRecorder.h"

#include "processor/Edition.h"
#include "processor/ParamDef.h"
#include "ui/Actions.h"
#include "ui/StatusStrip.h"
#include "ui/Theme.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

namespace param = zarvo::param;
namespace row = zarvo::host::row;

constexpr int channelsPlayed = zarvo::edition::playedChannels;

// Sets a channel's sound to a loud and long one: noise alone with its longest decay,
// driven hard into the distortion and the equaliser, with full echo. A hard hit on it
// reaches full scale, even on one channel alone.
void makeLoud(PluginProcessor& processor, int channel)
{
    auto set = [&](int id, int value) { zarvo::host::setIntValue(processor.channelParam(channel, id), value); };
    set(param::mix, 0); // noise only
    set(param::noise_decay, 50);
    set(param::dist_amount, 50);
    set(param::eq_gain, 48);
    set(param::echo_amount, 50);
    set(param::echo_feedback, 50);
    set(param::level, 50);
}

// Renders host blocks as a host's audio thread would (44.1 kHz, 512 samples).
class AudioBlocks {
public:
    explicit AudioBlocks(PluginProcessor& p) : processor(p), buffer(p.getTotalNumOutputChannels(), 512)
    {
        processor.prepareToPlay(44100.0, 512);
    }
    void render(int blocks = 1)
    {
        for (int b = 0; b < blocks; ++b) {
            juce::MidiBuffer midi;
            processor.processBlock(buffer, midi);
        }
    }
    // One block with a hard hit (velocity 127) on channel 1's note at its start.
    void hit()
    {
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(127)), 0);
        processor.processBlock(buffer, midi);
    }

private:
    PluginProcessor& processor;
    juce::AudioBuffer<float> buffer;
};

// How many pixels of a rectangle of the image have exactly this colour.
int pixelsOf(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int n = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt(x, y) == colour ? 1 : 0;
    return n;
}

class StatusStripTest : public uitest::ControlFixture {
protected:
    StatusStripTest()
    {
        actions.currentPage = [this] { return page; };
        actions.availableUpdate = [this] { return update; };
        actions.showMainMenu = [this](juce::Component*) { ++menus; };
        actions.openDownloadPage = [this] { ++downloads; };
        actions.showPage = [this](int p) { shownPage = p; };
        strip.setBounds(0, 0, 1440, 44);
    }

    int page = 0, menus = 0, downloads = 0, shownPage = -1;
    juce::String update;
    ui::Actions actions;
    ui::StatusStrip strip{context, actions};
    uitest::Mouse mouse{strip};
};

} // namespace

TEST(StatusStripMeter, RisesToThePeakAndFallsByAFixedStep)
{
    struct Case {
        float meter, input, expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f},              // full scale at the top
        {0.0f, 0.25f, 0.7491f},          // level 25: gain 0.25, -12 dB
        {0.5f, 0.0f, 0.47f},             // nothing new: falls by 0.03
        {0.02f, 0.0f, 0.0f},             // stops at the bottom
        {0.9f, 0.25f, 0.87f},            // a lower peak does not pull it down faster
        {0.0f, 0.001f, 0.0f},            // under -48 dB
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ui::StatusStrip::nextMeter(c.meter, c.input), c.expected, 0.001f) << c.meter << " " << c.input;
}

TEST_F(StatusStripTest, PlayPadsTriggerAndCellsShowTheirPage)
{
    mouse.click(ui::StatusStrip::playButtonArea(0).getCentre());
    EXPECT_EQ(processor->triggerRequests[0].load(), 1);
    mouse.click(ui::StatusStrip::playButtonArea(2).getCentre());
#if ZARVO_SINGLE_EDITION
    EXPECT_EQ(processor->triggerRequests[2].load(), 0); // one pad only
    EXPECT_EQ(shownPage, -1);
    EXPECT_EQ(strip.tooltipAt(ui::StatusStrip::playButtonArea(0).getCentre()), "Play the sound");
#else
    EXPECT_EQ(processor->triggerRequests[2].load(), 1);
    mouse.click(ui::StatusStrip::channelCellArea(4).getCentre().translated(40.0f, 0.0f));
    EXPECT_EQ(shownPage, 5);
    EXPECT_EQ(strip.tooltipAt(ui::StatusStrip::playButtonArea(2).getCentre()), "Play channel 3");
    EXPECT_EQ(strip.tooltipAt(ui::StatusStrip::channelCellArea(2).getCentre().translated(40.0f, 0.0f)), "Show channel 3");
#endif
    mouse.click(ui::StatusStrip::menuArea().getCentre());
    EXPECT_EQ(menus, 1);
}

TEST_F(StatusStripTest, AHitFlashesItsChannelOnce)
{
    processor->hitCounters[0].store(3);
    processor->hitCounters[0].store(4); // two hits between refreshes flash once
    strip.refresh();
    const double now = juce::Time::getMillisecondCounterHiRes();
    EXPECT_GT(context.hitFlashUntil[0], now);
    EXPECT_LE(context.hitFlashUntil[0], now + 110.0);
    EXPECT_EQ(context.hitFlashUntil[1], 0.0);

}

// A hit that drives the output to full scale lights CLIP (filled, palette 23); a click
// puts it out at once (outlined again), and the next clip lights it again.
TEST_F(StatusStripTest, ClipLightsWhenAHitClipsAndAClickPutsItOut)
{
    makeLoud(*processor, 0);
    AudioBlocks audio(*processor);
    audio.render(4);
    strip.refresh();
    ASSERT_FALSE(strip.isClipLit()) << "silence does not clip";

    const auto clip = ui::StatusStrip::clipArea().toNearestInt();
    auto lit = [&] {
        const auto image = strip.createComponentSnapshot(strip.getLocalBounds());
        return pixelsOf(image, clip.reduced(2), ui::theme::colour(23)) > clip.getWidth() * clip.getHeight() / 2;
    };
    auto hitUntilLit = [&] {
        audio.hit();
        strip.refresh();
        for (int block = 0; block < 300 && !strip.isClipLit(); ++block) {
            audio.render();
            strip.refresh();
        }
        return strip.isClipLit();
    };
    ASSERT_TRUE(hitUntilLit()) << "the hard hit did not light CLIP";
    EXPECT_TRUE(lit());

    mouse.click(ui::StatusStrip::clipArea().getCentre());
    EXPECT_FALSE(strip.isClipLit());
    EXPECT_FALSE(lit());
    const auto image = strip.createComponentSnapshot(strip.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(clip.getX(), clip.getCentreY()), ui::theme::colour(11)) << "the outline of the unlit light";

    EXPECT_TRUE(hitUntilLit()) << "a new clip did not light it again";
    EXPECT_TRUE(lit());
    EXPECT_EQ(strip.tooltipAt(ui::StatusStrip::clipArea().getCentre()),
              "Lights when an output reaches full scale. Click to clear");
}

// The same hit on two processors, at level 50 and 25: the channel meter shows the gain
// (level / 50)^2, so the quieter one stands 20 log10(4) dB = 0.2509 of the 48 dB scale lower.
TEST_F(StatusStripTest, TheLevelScalesTheChannelMeter)
{
    PluginProcessor quieter;
    ui::Context quieterContext { quieter, nullptr };
    ui::StatusStrip quieterStrip { quieterContext, actions };
    makeLoud(*processor, 0);
    makeLoud(quieter, 0);
    zarvo::host::setIntValue(quieter.channelParam(0, param::level), 25);
    AudioBlocks loudAudio(*processor), quietAudio(quieter);
    processor->requestTrigger(0);
    quieter.requestTrigger(0);
    loudAudio.render(2);
    quietAudio.render(2);
    strip.refresh();
    quieterStrip.refresh();
    ASSERT_GT(strip.channelMeter(0), 0.4f);
    EXPECT_NEAR(quieterStrip.channelMeter(0), strip.channelMeter(0) - 20.0f * std::log10(4.0f) / 48.0f, 0.002f);
}

#if !ZARVO_SINGLE_EDITION

// A channel that is muted while it still sounds shows no level: its meter falls by 0.03
// a refresh to the bottom, while the same sound unmuted beside it stays up.
TEST_F(StatusStripTest, ASilentChannelsMeterFallsWhileItPlays)
{
    makeLoud(*processor, 0);
    makeLoud(*processor, 1);
    AudioBlocks audio(*processor);
    processor->requestTrigger(0);
    processor->requestTrigger(1);
    audio.render(2);
    strip.refresh();
    const float start = strip.channelMeter(0);
    ASSERT_GT(start, 0.4f);
    ASSERT_GT(strip.channelMeter(1), 0.4f);

    preset(0, row::mute, 1);
    for (int tick = 1; tick <= 40; ++tick) {
        audio.render();
        strip.refresh();
        EXPECT_NEAR(strip.channelMeter(0), std::max(start - 0.03f * static_cast<float>(tick), 0.0f), 0.0001f) << tick;
    }
    EXPECT_EQ(strip.channelMeter(0), 0.0f);
    EXPECT_GT(strip.channelMeter(1), 0.3f) << "the sound went on";
}

// The cell of the page that shows is filled with palette 13, and the strip repaints when
// the page changes (and not at all at rest).
TEST_F(StatusStripTest, TheShownPagesCellIsFilled)
{
    uitest::RepaintRecorder recorder(strip);
    auto cellColour = [&](int cell) {
        const auto image = strip.createComponentSnapshot(strip.getLocalBounds());
        return image.getPixelAt(static_cast<int>(ui::StatusStrip::channelCellArea(cell).getRight()) - 3, 40);
    };
    page = 3;
    strip.refresh();
    EXPECT_EQ(recorder.take().size(), 1u);
    EXPECT_EQ(cellColour(2), ui::theme::colour(13));
    for (int cell : { 0, 1, 3, 4, 5 })
        EXPECT_EQ(cellColour(cell), ui::theme::colour(7)) << cell;

    strip.refresh();
    EXPECT_TRUE(recorder.take().empty()) << "nothing changed";

    page = 0; // the kit page has no cell
    strip.refresh();
    EXPECT_EQ(recorder.take(), std::vector<juce::Rectangle<int>> { strip.getLocalBounds() });
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_EQ(cellColour(cell), ui::theme::colour(7)) << cell;
}

// "SOLO" is a filled badge (palette 8), "MUTED" and "SILENT" are plain text (palette 12).
TEST_F(StatusStripTest, SoloIsABadgeOtherStatesAreText)
{
    preset(1, row::solo, 1);
    preset(2, row::mute, 1);
    strip.refresh();
    const auto image = strip.createComponentSnapshot(strip.getLocalBounds());
    // Above the meter (y 19): only a badge reaches up there.
    auto band = [](int cell) { return ui::StatusStrip::channelCellArea(cell).toNearestInt().withTrimmedLeft(44).withY(14).withHeight(5); };
    auto text = [](int cell) { return ui::StatusStrip::channelCellArea(cell).toNearestInt().withTrimmedLeft(44).withWidth(60).withY(10).withHeight(24); };
    EXPECT_GT(pixelsOf(image, band(1), ui::theme::colour(8)), 60) << "SOLO";
    for (int cell : { 0, 2 }) {
        EXPECT_EQ(pixelsOf(image, band(cell), ui::theme::colour(8)), 0) << cell;
        EXPECT_GT(pixelsOf(image, text(cell), ui::theme::colour(12)), 3) << cell;
    }
    EXPECT_EQ(pixelsOf(image, band(3), ui::theme::colour(8)), 0) << "SILENT too";
}

#endif

TEST_F(StatusStripTest, TheUpdateNoticeExistsOnlyWithAVersion)
{
    const auto where = juce::Point<float>(110.0f, 20.0f);
    EXPECT_EQ(strip.tooltipAt(where), "");
    mouse.click(where);
    EXPECT_EQ(downloads, 0);

    update = "1.2.0";
    EXPECT_EQ(strip.tooltipAt(where), "A newer version is out: click to open the download page");
    mouse.click(where);
    EXPECT_EQ(downloads, 1);
    // The hit area is the drawn box: a click just past the text's box does nothing.
    const auto box = strip.updateArea();
    EXPECT_LT(box.getWidth(), 130.0f);
    mouse.click({box.getRight() + 2.0f, 20.0f});
    EXPECT_EQ(downloads, 1);
}
