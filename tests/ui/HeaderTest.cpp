/*
 * Sends mouse events to a header and checks what it asks for through its actions. The fixture
 * answers the header's questions from plain members and records its requests in others, so a test
 * sets a member, moves the mouse and reads the records. Coordinates come mostly from the header's
 * own area methods, which follow the current texts. The theme is shared by the whole program, so
 * the tests that change it set red again.
 */
#include "ControlFixture.h"

#include "ui/Actions.h"
#include "ui/Header.h"
#include "ui/Theme.h"

#include <vector>

namespace {

// A header at its size on a channel page, with actions that record what it asks.
class HeaderTest : public uitest::ControlFixture {
protected:
    // The header member is already built when this body runs, so these callbacks reach it only
    // through the `actions` object it was given.
    HeaderTest()
    {
        actions.kitName = [this] { return name; };
        actions.kitTitle = [this] { return title; };
        actions.isKitModified = [this] { return modified; };
        actions.currentPage = [this] { return page; };
        actions.stepKit = [this](int delta) { steps.push_back(delta); };
        actions.beginEdit = [this] { ++begun; };
        actions.endEdit = [this] { ++ended; };
        actions.toggleBrowser = [this](juce::Component*) { ++toggled; };
        actions.showPage = [this](int p) { shownPage = p; };
        actions.setTheme = [this](ui::theme::Id id) { theme = id; };
        header.tall = false;
        header.setBounds(0, 44, 1440, 76);
    }

    juce::String name{"Punchy Studio"}, title{juce::String::fromUTF8("FACTORY \u00b7 1 / 200")};
    bool modified = false;
    int page = 1;
    std::vector<int> steps;
    // Page 0 is a real page, so -1 stands for "no page asked for".
    int begun = 0, ended = 0, toggled = 0, shownPage = -1;
    ui::theme::Id theme = -1;
    // The order of these members matters: the header is built from the actions and the mouse from
    // the header, and destruction runs the other way round.
    ui::Actions actions;
    ui::Header header{context, actions};
    uitest::Mouse mouse{header};
};

} // namespace

TEST_F(HeaderTest, DraggingTheNameStepsOncePerEighteenPixelsAsOneEdit)
{
    const auto at = header.nameArea().getCentre();
    mouse.down(at);
    mouse.drag(at.translated(0, -10)); // not yet a step: no edit opened
    EXPECT_EQ(begun, 0);
    mouse.drag(at.translated(0, -40)); // +2 at 18 and 36 px
    mouse.drag(at.translated(0, -43)); // 4 px towards the next step, then 3 more: still short
    mouse.up(at.translated(0, -43));
    // The 40 px event crosses two thresholds and reports them as one call with 2, not two calls
    // with 1. The remaining 4 px grow to 7 at -43, short of 18. The edit opens with the first step
    // and closes on release.
    EXPECT_EQ(steps, std::vector<int>({2}));
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(toggled, 0);

    steps.clear();
    mouse.down(at);
    // 20 px holds one step of 18; the 2 px left over do nothing.
    mouse.drag(at.translated(0, 20)); // down steps back
    mouse.up(at.translated(0, 20));
    EXPECT_EQ(steps, std::vector<int>({-1}));
}

TEST_F(HeaderTest, AClickOnTheNameTogglesTheBrowserAndStepsNothing)
{
    const auto at = header.nameArea().getCentre();
    mouse.down(at);
    // 10 px is short of a step, so the release still counts as a click.
    mouse.drag(at.translated(0, -10));
    mouse.up(at.translated(0, -10));
    EXPECT_EQ(toggled, 1);
    EXPECT_TRUE(steps.empty());

    mouse.down(at);
    // Only the height changes: y = 5 lies above the name area at the same x.
    mouse.up({at.x, 5.0f}); // released off the name: nothing
    EXPECT_EQ(toggled, 1);

    mouse.click(header.previousButtonArea().getCentre());
    mouse.click(header.nextButtonArea().getCentre());
    EXPECT_EQ(steps, std::vector<int>({-1, 1}));
    mouse.click(at, juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(toggled, 1);
}

TEST_F(HeaderTest, WheelStepsOnlyOverTheNameAndArrows)
{
    // wheel() takes no position, so this click first brings the mouse over the name. It also
    // toggles the browser, hence the reset.
    mouse.down(header.nameArea().getCentre());
    mouse.up(header.nameArea().getCentre());
    toggled = 0;
    mouse.wheel(0.1f);  // an ordinary notch: one step whatever its size
    mouse.wheel(-0.3f);
    mouse.wheel(0.05f, true); // smooth: 12 x 0.05 = 0.6, kept
    mouse.wheel(0.05f, true); // 1.2: one step, 0.2 kept
    EXPECT_EQ(steps, std::vector<int>({1, -1, 1}));

    steps.clear();
    mouse.down(header.pageTabArea(3).getCentre());
    // Checked before the release: a tab acts on the press, unlike the name, which waits for the
    // button to come up.
    EXPECT_EQ(shownPage, zarvo::edition::single ? -1 : 3); // no tabs in the Single edition
    mouse.up(header.pageTabArea(3).getCentre());
    mouse.wheel(1.0f);
    EXPECT_TRUE(steps.empty());
}

TEST_F(HeaderTest, LayoutFollowsTheTextsAndKeepsTheNameOffTheTabs)
{
    const auto shortTitle = header.previousButtonArea();
    // No layout call follows: the area methods read the title and name again each time they are
    // asked.
    title = "A MUCH LONGER TITLE - 100 / 100";
    EXPECT_GT(header.previousButtonArea().getX(), shortTitle.getX());
    EXPECT_EQ(header.nameArea().getX(), header.previousButtonArea().getX() + 34.0f);
    EXPECT_EQ(header.nextButtonArea().getX(), header.nameArea().getRight());

    const float shortName = header.nextButtonArea().getX();
    name = "WWWWWWWWWWWWWWWWWWWWWWWW"; // 24 of the widest letter
    EXPECT_GT(header.nextButtonArea().getX(), shortName);
    // The right-hand bound for the name and its arrows: the first tab, or the 1412 margin where
    // there are no tabs.
    const float limit = zarvo::edition::single ? 1412.0f : header.pageTabArea(0).getX();
    EXPECT_LE(header.nextButtonArea().getRight(), limit);
    // The tall header has to keep to the same bound with the same long name.
    header.tall = true;
    EXPECT_LE(header.nextButtonArea().getRight(), limit);

    // The tabs end at 1412, side by side, each at least 39 wide.
    EXPECT_FLOAT_EQ(header.pageTabArea(6).getRight(), 1412.0f);
    // Compares each tab with its right-hand neighbour, so it stops one short of tab 6, whose right
    // edge is checked above.
    for (int n = 0; n < 6; ++n) {
        EXPECT_FLOAT_EQ(header.pageTabArea(n).getRight(), header.pageTabArea(n + 1).getX());
        EXPECT_GE(header.pageTabArea(n).getWidth(), 39.0f);
    }
    EXPECT_EQ(header.pageTabArea(0).getY(), 41.0f);
    EXPECT_EQ(header.themeButtonArea(1), juce::Rectangle<float>(1398.0f, 15.0f, 14.0f, 14.0f));
}

TEST_F(HeaderTest, ThemeButtonsOfferTheOtherTwoThemes)
{
    struct Case {
        ui::theme::Id current, first, second;
    };
    for (const auto& c : {Case{ui::theme::red, ui::theme::black, ui::theme::white},
                          Case{ui::theme::black, ui::theme::red, ui::theme::white},
                          Case{ui::theme::white, ui::theme::red, ui::theme::black}}) {
        // themeForButton takes no theme argument and reads the current one, so it has to be set
        // first. The buttons keep the order red, black, white and leave out the current theme.
        ui::theme::set(c.current);
        EXPECT_EQ(ui::Header::themeForButton(0), c.first);
        EXPECT_EQ(ui::Header::themeForButton(1), c.second);
    }
    ui::theme::set(ui::theme::red);
    // The button spans y 15 to 29 with its centre at 22, so 9 px lower is y = 31, 2 px outside the
    // drawn square.
    mouse.click(header.themeButtonArea(1).getCentre().translated(0.0f, 9.0f)); // in the grown hit area
    EXPECT_EQ(theme, ui::theme::white);
    EXPECT_EQ(header.tooltipAt(header.themeButtonArea(0).getCentre()), "Black theme");
}

TEST_F(HeaderTest, TooltipsAndTheChangedDotFollowTheModifiedFlag)
{
    const auto name = header.nameArea().getCentre();
    const juce::String base = zarvo::edition::single ? "Click to browse and hear the sounds"
                                                     : "Click to browse and hear the kits and sounds";
    EXPECT_EQ(header.tooltipAt(name), base + ". Drag up or down, or scroll, to step through them");
    modified = true;
    EXPECT_EQ(header.tooltipAt(name),
              base + ". Drag up or down, or scroll, to step through them. The dot: changed since it was loaded");
    EXPECT_EQ(header.tooltipAt(header.previousButtonArea().getCentre()), "Previous preset");
#if ZARVO_SINGLE_EDITION
    EXPECT_EQ(header.tooltipAt(header.pageTabArea(2).getCentre()), "");
#else
    EXPECT_EQ(header.tooltipAt(header.pageTabArea(0).getCentre()), "The whole kit");
    EXPECT_EQ(header.tooltipAt(header.pageTabArea(2).getCentre()), "Channel 2");
#endif

    // The dot is drawn exactly while the kit counts as changed.
    auto dotInk = [&] {
        // Paints the whole header into an image and reads one pixel where the dot belongs: 16.5 px
        // left of the name's right edge, at y = 57. These offsets repeat the painted layout, so
        // moving the dot means changing them too.
        const auto image = header.createComponentSnapshot(header.getLocalBounds());
        const auto n = header.nameArea();
        const auto at = juce::Point<int>(juce::roundToInt(n.getRight() - 30.0f + 13.5f), 76 - 18 - 1);
        return image.getPixelAt(at.x, at.y).getBrightness();
    };
    ui::theme::set(ui::theme::black);
    // `modified` is still true from the tooltip checks above, so this first snapshot has the dot.
    const float withDot = dotInk();
    modified = false;
    const float without = dotInk();
    ui::theme::set(ui::theme::red);
    // Brightness runs from 0 to 1, so the dot must stand out by more than half the scale.
    EXPECT_GT(withDot, without + 0.5f);
}
