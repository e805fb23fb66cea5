/*
 * Checks the editor as a whole: its size, the pages and the browser it lays out, the settings file
 * it shares with other editors, and what it leaves behind on closing. The processor outlives the
 * editor, so tests close and reopen it to see what is remembered. Timer ticks are made by calling
 * timerCallback() directly, which keeps the polling exact. Changes by others are imitated by
 * writing the settings file with a clearly later time stamp. The theme belongs to the whole
 * process, so tests that change it must put it back or leave that to the fixture.
 */
#include "EditorFixture.h"

#include "platform/FileTimes.h"

namespace {

using Shell = EditorFixture;

juce::Rectangle<int> boundsOf(juce::Component& c) { return c.getBounds(); }

} // namespace

TEST(EditorWidth, DefaultFitsTheDisplayHeight)
{
    struct Case {
        std::optional<float> height;
        int width;
    };
    // The widths fit the display height less 80, times 1.6, rounded down and at most 1440. A
    // height of 800 gives 720 * 1.6 = 1152, and 700.5 gives 620.5 * 1.6 = 992.8, so 992. At 980
    // the limit is just reached. Without a known height the full 1440 is used.
    const Case cases[] = {{std::nullopt, 1440}, {1080.0f, 1440}, {980.0f, 1440}, {800.0f, 1152}, {700.5f, 992}};
    for (const auto& c : cases)
        EXPECT_EQ(PluginEditor::defaultWidth(c.height), c.width) << c.height.value_or(-1.0f);
}

TEST_F(Shell, StoredWidthIsClampedAndKeepsTheAspect)
{
    struct Case {
        int stored, width, height;
    };
    // Widths are held between 960 and 2880, and the height is the width / 1.6: 1001 gives 625.6,
    // so 626. A negative number is still a number and is raised to 960 rather than replaced by the
    // default.
    for (const auto& c : {Case{500, 960, 600}, Case{4000, 2880, 1800}, Case{1001, 1001, 626}, Case{1600, 1600, 1000},
                          Case{-7, 960, 600}}) {
        InterfaceSettings(InterfaceSettings::defaultFile()).write(InterfaceSettings::widthKey, c.stored);
        auto& shown = open();
        EXPECT_EQ(shown.getWidth(), c.width) << c.stored;
        EXPECT_NEAR(shown.getHeight(), c.height, 1) << c.stored;
        // The design is scaled as a whole to fill the window.
        const auto corner = juce::Point<float>(1440.0f, 900.0f).transformedBy(shown.getContent().getTransform());
        // The scale follows the width alone. At 1001 the bottom edge of the design lies at
        // 625.625, while the window itself has whole pixels.
        EXPECT_NEAR(corner.x, c.width, 0.01f);
        EXPECT_NEAR(corner.y, c.width / 1.6f, 0.01f);
        // open() builds the new editor before it lets go of the old one. Closing here makes the
        // old editor write its width before the next case stores its own.
        close();
    }
}

TEST_F(Shell, WidthWrittenAtShutDownOpensTheNextEditorAndKeepsOtherKeys)
{
    InterfaceSettings(InterfaceSettings::defaultFile()).write("someone-else", "kept");
    open().setSize(1200, 750);
    writeFromOutside(InterfaceSettings::previewKey, false); // while this editor is open
    // Closing writes the width into a file that changed since this editor opened, so it must keep
    // the other writer's value and replace just its own key.
    close();

    InterfaceSettings stored(InterfaceSettings::defaultFile());
    EXPECT_EQ(stored.getInt(InterfaceSettings::widthKey, 0), 1200);
    EXPECT_EQ(stored.getString("someone-else"), "kept");
    EXPECT_FALSE(stored.getBool(InterfaceSettings::previewKey, true));
#if ZARVO_SINGLE_EDITION
    // The other edition's key must stay absent, since each edition stores its width under its own.
    EXPECT_EQ(stored.getString("width"), "");
#else
    EXPECT_EQ(stored.getString("widthSingle"), "");
#endif
    EXPECT_EQ(open().getWidth(), 1200);
}

TEST_F(Shell, AWidthThatIsNoNumberCountsAsAbsent)
{
    processor = makeProcessor(juce::AudioProcessor::wrapperType_Undefined); // writes no width back
    // The default depends on the display, so it is measured with no settings file instead of being
    // written as a number.
    const int firstStart = open().getWidth();
    close();
    // The texts cover no digits, nothing at all, digits with a letter behind them, and a number
    // too large for an int.
    for (const char* text : {"abc", "", "12x", "99999999999999"}) {
        InterfaceSettings(InterfaceSettings::defaultFile()).write(InterfaceSettings::widthKey, text);
        EXPECT_EQ(open().getWidth(), firstStart) << text;
        close();
    }
}

TEST_F(Shell, EachEditionReadsItsOwnWidth)
{
    InterfaceSettings settings(InterfaceSettings::defaultFile());
    settings.write("width", 1200);
    settings.write("widthSingle", 1000);
    // Both keys are present with different widths, so reading the wrong one would show.
    EXPECT_EQ(open().getWidth(), zarvo::edition::single ? 1000 : 1200);
}

TEST_F(Shell, AnEditorWithoutAHostKeepsNoWidth)
{
    processor = makeProcessor(juce::AudioProcessor::wrapperType_Undefined);
    open().setSize(1100, 688);
    close();
    // The fixture deleted the file beforehand, so its absence shows that closing wrote nothing at
    // all, even after a resize.
    EXPECT_FALSE(InterfaceSettings::defaultFile().existsAsFile());
}

TEST_F(Shell, BrokenSettingsFileGivesDefaultsAndIsReplacedAtTheNextWrite)
{
    const auto file = InterfaceSettings::defaultFile();
    // In turn: XML that breaks off, text that is no XML, and sound XML under the wrong root
    // element. The last one names the black theme, so a reader that skipped the root check would
    // not stay red.
    for (const char* text : {"<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"theme\" val=", "\x01\x02garbage",
                             "<OTHER><VALUE name=\"theme\" val=\"black\"/></OTHER>"}) {
        // The fixture deletes only the file, so the folder may not exist yet on a new machine.
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithText(text));
        auto& shown = open();
        EXPECT_EQ(ui::theme::current(), ui::theme::red) << text;
        // The default depends on the display height, so only its upper limit can be checked here.
        EXPECT_LE(shown.getWidth(), 1440);
        shown.getActions().setTheme(ui::theme::white);
        close();
        EXPECT_EQ(InterfaceSettings(file).getString(InterfaceSettings::themeKey), "white") << text;
        // The theme outlives the editor, so without this the next round would begin on white.
        ui::theme::set(ui::theme::red);
    }
}

TEST_F(Shell, TimerFollowsAnotherWritersThemeWithinThirtyTicks)
{
    auto& shown = open();
    writeFromOutside(InterfaceSettings::themeKey, "white");
    // One tick short of a poll: the outside change must not be seen yet, and the single call
    // further down completes the count.
    for (int tick = 0; tick < PluginEditor::ticksPerSettingsPoll - 1; ++tick)
        shown.timerCallback();
    EXPECT_EQ(ui::theme::current(), ui::theme::red); // polled only every 30th tick
    shown.timerCallback();
    EXPECT_EQ(ui::theme::current(), ui::theme::white);
    EXPECT_EQ(shown.getLookAndFeel().findColour(juce::TooltipWindow::backgroundColourId),
              ui::theme::palette(ui::theme::white)[20]); // the look follows the theme

    // A file whose time stamp did not change is not read again.
    const auto file = InterfaceSettings::defaultFile();
    const auto stamp = file.getLastModificationTime();
    // The content changes but the old stamp is put back, so a reader that looked at more than the
    // time would turn black. Two full polling rounds must pass without that.
    ASSERT_TRUE(file.replaceWithText(file.loadFileAsString().replace("white", "black")));
    file.setLastModificationTime(stamp);
    for (int tick = 0; tick < 2 * PluginEditor::ticksPerSettingsPoll; ++tick)
        shown.timerCallback();
    EXPECT_EQ(ui::theme::current(), ui::theme::white);
}

TEST_F(Shell, OwnThemeWriteIsNotTakenForAnotherWriters)
{
    auto& shown = open();
    shown.getActions().setTheme(ui::theme::black);
    EXPECT_EQ(ui::theme::current(), ui::theme::black); // at once, no reload needed
    const auto seen = zarvo::platform::modificationTimeMs(InterfaceSettings::defaultFile());
    // The file still says black. If the poll took this editor's own write for a foreign one, it
    // would load black again over this white.
    ui::theme::set(ui::theme::white); // as if a control switched it without writing
    for (int tick = 0; tick < PluginEditor::ticksPerSettingsPoll; ++tick)
        shown.timerCallback();
    EXPECT_EQ(ui::theme::current(), ui::theme::white);
    // The same stamp as before also shows that polling only reads and does not write the theme
    // back.
    EXPECT_EQ(zarvo::platform::modificationTimeMs(InterfaceSettings::defaultFile()), seen);
}

TEST_F(Shell, StartsWithChannelOnesPitchAsTheLastTouchedParameter)
{
    auto& context = open().getContext();
    EXPECT_EQ(context.lastChannel, 0);
    EXPECT_EQ(context.lastControlId, zarvo::param::tone_pitch);
    EXPECT_EQ(context.lastParam, processor->channelParam(0, zarvo::param::tone_pitch));
    EXPECT_EQ(context.editor, editor.get());
}

TEST_F(Shell, LayoutPlacesEachPartAtItsDesignRectangle)
{
    auto& shown = open();
    auto& content = shown.getContent();
    EXPECT_EQ(content.getComponentID(), "zarvo-content");
    EXPECT_EQ(boundsOf(content), juce::Rectangle<int>(0, 0, 1440, 900));
    EXPECT_EQ(boundsOf(content.statusStrip), juce::Rectangle<int>(0, 0, 1440, 44));
    EXPECT_EQ(boundsOf(content.linkText), juce::Rectangle<int>(1292, 869, 120, 17));
    // The checks below index into the pages, so a wrong count has to stop the test here.
    ASSERT_EQ(content.channelPages.size(), static_cast<size_t>(zarvo::edition::playedChannels));

#if ZARVO_SINGLE_EDITION
    EXPECT_EQ(content.kitPage, nullptr);
    // There is no kit page in this edition, so each request, even for 0, ends on page 1, and the
    // processor remembers 1 rather than the number asked for.
    for (int request : {0, 1, 4}) {
        shown.getActions().showPage(request);
        EXPECT_EQ(shown.currentPage(), 1);
        EXPECT_EQ(processor->getLastPage(), 1);
        EXPECT_EQ(boundsOf(content.header), juce::Rectangle<int>(0, 44, 1440, 76));
        EXPECT_TRUE(content.channelPages[0]->isVisible());
        EXPECT_EQ(boundsOf(*content.channelPages[0]), juce::Rectangle<int>(0, 138, 1440, 762));
    }
#else
    shown.getActions().showPage(0);
    // The kit page has the taller header: 44 + 92 ends at 136 and the page fills 152 to 900. On
    // channel pages the header ends at 120 and the page fills 138 to 900.
    EXPECT_EQ(boundsOf(content.header), juce::Rectangle<int>(0, 44, 1440, 92));
    EXPECT_EQ(boundsOf(*content.kitPage), juce::Rectangle<int>(0, 152, 1440, 748));
    EXPECT_TRUE(content.kitPage->isVisible());
    for (auto& channelPage : content.channelPages)
        EXPECT_FALSE(channelPage->isVisible());

    shown.getActions().showPage(4);
    EXPECT_EQ(boundsOf(content.header), juce::Rectangle<int>(0, 44, 1440, 76));
    EXPECT_FALSE(content.kitPage->isVisible());
    // Page 0 is the kit, so page 4 shows the channel with index 3.
    for (size_t c = 0; c < content.channelPages.size(); ++c)
        EXPECT_EQ(content.channelPages[c]->isVisible(), c == 3) << c;
    EXPECT_EQ(boundsOf(*content.channelPages[3]), juce::Rectangle<int>(0, 138, 1440, 762));

    shown.getActions().showPage(9);
    // Page numbers outside 0 to 6 are moved to the nearest end.
    EXPECT_EQ(shown.currentPage(), 6);
    shown.getActions().showPage(-3);
    EXPECT_EQ(shown.currentPage(), 0);
#endif
}

#if ZARVO_SINGLE_EDITION
TEST_F(Shell, SingleOpensOnItsChannelPageAndRefusesDroppedFiles)
{
    processor->setLastPage(0); // as a full-edition session on the kit page would leave it
    auto& shown = open();
    EXPECT_EQ(shown.currentPage(), 1);
    EXPECT_EQ(shown.getContent().kitPage, nullptr);
    EXPECT_TRUE(shown.getContent().channelPages[0]->isVisible());

    // Both the sound and the undo state are kept for comparison, as a refused drop must leave
    // neither changed.
    const auto before = processor->captureKit();
    const bool couldUndo = processor->canUndo();
    const juce::StringArray dropped { "/tmp/Deep Kick.nd2p", "/tmp/Set.nd2_bank" };
    EXPECT_FALSE(shown.isInterestedInFileDrag(dropped));
    // Called in spite of the refusal above, since the drop itself has to be ignored as well.
    shown.filesDropped(dropped, 10, 10);
    EXPECT_EQ(processor->captureKit(), before);
    EXPECT_EQ(processor->canUndo(), couldUndo);
}
#endif

TEST_F(Shell, BrowserCoversThePageAreaUntilClosedOrAPageIsShown)
{
    auto& shown = open();
    auto& content = shown.getContent();
    // Page 2 is a channel page in the full edition, so in both editions the browser starts at y
    // 138.
    shown.getActions().showPage(zarvo::edition::single ? 1 : 2);
    shown.getActions().toggleBrowser(nullptr);
    EXPECT_TRUE(content.browser.isVisible());
    EXPECT_EQ(boundsOf(content.browser), juce::Rectangle<int>(0, 138, 1440, 762));
    for (auto& channelPage : content.channelPages)
        EXPECT_FALSE(channelPage->isVisible());
    shown.getActions().toggleBrowser(nullptr);
    EXPECT_FALSE(content.browser.isVisible());

    shown.getActions().browseSounds(0, nullptr);
    EXPECT_TRUE(shown.isBrowserOpen());
    shown.getBrowserActions().close();
    shown.getBrowserActions().close(); // already closed: nothing
    EXPECT_FALSE(shown.isBrowserOpen());

#if !ZARVO_SINGLE_EDITION
    shown.getActions().showPage(0);
    shown.getActions().toggleBrowser(nullptr);
    // Over the kit page the browser takes that page's area, which starts lower because of the
    // taller header.
    EXPECT_EQ(boundsOf(content.browser), juce::Rectangle<int>(0, 152, 1440, 748));
    EXPECT_EQ(content.browser.getTab(), ui::Browser::kitsTab);
    EXPECT_EQ(content.browser.getChannel(), 0); // from the kit page
    // Page 0 is already the current one, and showing it again must still close the browser.
    shown.getActions().showPage(0);
    EXPECT_FALSE(shown.isBrowserOpen()); // showing a page closes it

    shown.getActions().showPage(4);
    shown.getActions().toggleBrowser(nullptr);
    EXPECT_EQ(content.browser.getChannel(), 3);
    shown.getActions().toggleBrowser(nullptr);
    // The channel asked for wins over the page: page 4 would give channel 3, but the browser opens
    // on 5.
    shown.getActions().browseSounds(5, nullptr);
    EXPECT_EQ(content.browser.getTab(), ui::Browser::soundsTab);
    EXPECT_EQ(content.browser.getChannel(), 5);
#else
    EXPECT_EQ(content.browser.getTab(), ui::Browser::soundsTab);
    EXPECT_EQ(content.browser.getChannel(), 0);
#endif
}

TEST_F(Shell, BrowserAuditionSwitchComesFromTheSettings)
{
    EXPECT_TRUE(open().getContent().browser.isPreviewOn()); // on by default
    close();
    writeFromOutside(InterfaceSettings::previewKey, false);
    EXPECT_FALSE(open().getContent().browser.isPreviewOn());
}

TEST_F(Shell, ReopenedEditorShowsTheLastPageWithTheBrowserClosed)
{
    open().getActions().showPage(4);
    // The browser is left open on purpose: the page is remembered across editors, the browser is
    // not.
    editor->getActions().toggleBrowser(nullptr);
    close();
    auto& reopened = open();
    EXPECT_EQ(reopened.currentPage(), zarvo::edition::single ? 1 : 4);
    EXPECT_FALSE(reopened.isBrowserOpen());
}

TEST_F(Shell, ClosingDuringADragEndsItsUndoStep)
{
    auto& shown = open();
    // No matching end follows. Closing the editor has to end the edit, or the change to 33 would
    // never become a step that undo can take back to 120.
    shown.getActions().beginEdit();
    zarvo::host::setIntValue(processor->channelParam(0, zarvo::param::tone_pitch), 33);
    EXPECT_TRUE(shown.isEditing());
    close();
    EXPECT_TRUE(processor->canUndo());
    processor->undo();
    EXPECT_EQ(zarvo::host::getIntValue(processor->channelParam(0, zarvo::param::tone_pitch)), 120);
}

TEST_F(Shell, OpensAndClosesAHundredTimesOnOneProcessor)
{
    for (int round = 0; round < 100; ++round) {
        auto& shown = open();
        // Seven pages in turn, 0 to 6. The last round is 99, and 99 % 7 is 1, so the check after
        // the loop expects page 1 in both editions.
        shown.getActions().showPage(round % 7);
        ASSERT_NE(shown.getContext().analyser, nullptr);
        EXPECT_TRUE(shown.getContext().analyser->isThreadRunning());
        // Closing while a hit is being rendered stops the render and the thread.
        shown.getContext().analyser->request(round % 6, ui::HitAnalyser::analysisParams(shown.getContext(), 0));
        shown.getActions().beginEdit();
        // The pitch starts at 120 and then takes 0 to 99, so each round makes a real change and
        // must leave a step.
        zarvo::host::setIntValue(processor->channelParam(0, zarvo::param::tone_pitch), round);
        for (int tick = 0; tick < 3; ++tick)
            shown.timerCallback();
        close();
    }
    EXPECT_EQ(processor->getLastPage(), zarvo::edition::single ? 1 : 99 % 7);
    int steps = 0;
    // Undoing until nothing is left counts the steps, so none may be lost or merged across the
    // hundred editors.
    while (processor->canUndo()) {
        processor->undo();
        ++steps;
    }
    EXPECT_EQ(steps, 100); // every drag cut short by closing is one step
}

TEST_F(Shell, TwoEditorsOnTwoProcessorsFollowOneTheme)
{
    auto& first = open();
    auto otherProcessor = makeProcessor(juce::AudioProcessor::wrapperType_VST3);
    // Declared after its processor, so it is destroyed first; an editor must not outlive the
    // processor it refers to.
    PluginEditor second(*otherProcessor);
    first.getActions().setTheme(ui::theme::black);
    EXPECT_EQ(ui::theme::current(), ui::theme::black);
    second.getActions().showPage(3);
    // The theme is shared between the editors but the page is not: the first one stays on its
    // starting page.
    EXPECT_EQ(first.currentPage(), zarvo::edition::single ? 1 : 0);
    EXPECT_EQ(InterfaceSettings(InterfaceSettings::defaultFile()).getString(InterfaceSettings::themeKey), "black");
}
