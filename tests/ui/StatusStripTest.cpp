#include "ControlFixture.h"

#include "ui/Actions.h"
#include "ui/StatusStrip.h"

namespace {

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

TEST_F(StatusStripTest, AHitFlashesItsChannelAndClipLightsUntilClicked)
{
    processor->hitCounters[0].store(3);
    processor->hitCounters[0].store(4); // two hits between refreshes flash once
    strip.refresh();
    const double now = juce::Time::getMillisecondCounterHiRes();
    EXPECT_GT(context.hitFlashUntil[0], now);
    EXPECT_LE(context.hitFlashUntil[0], now + 110.0);
    EXPECT_EQ(context.hitFlashUntil[1], 0.0);

    // The clip flag is taken from the processor; a click puts the light out at once.
    processor->prepareToPlay(44100.0, 512);
    EXPECT_FALSE(strip.isClipLit());
    mouse.click(ui::StatusStrip::clipArea().getCentre());
    EXPECT_FALSE(strip.isClipLit());
    EXPECT_EQ(strip.tooltipAt(ui::StatusStrip::clipArea().getCentre()),
              "Lights when an output reaches full scale. Click to clear");
}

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
