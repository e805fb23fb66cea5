// The browser takes the keyboard however it is opened: from the main menu, the channel
// menu, the kit name or the "Browse sounds" text. Real windows, menus, mouse and keys
// (XTEST), so the keyboard goes where the X server sends it, as in the standalone program.
#include "ScreenEditorFixture.h"

#include "ui/Browser.h"
#include "ui/ChannelPage.h"

#include <X11/keysym.h>

namespace {

class BrowserFocus : public ScreenEditorFixture {
protected:
    // Tab, Down and Esc, sent to whatever has the keyboard, work the browser.
    void expectBrowserTakesKeys(PluginEditor& shown)
    {
        auto& browser = shown.getContent().browser;
        ASSERT_TRUE(pumpUntil([&] { return shown.isBrowserOpen(); }));
        uitest::pump(200);
#if !ZARVO_SINGLE_EDITION
        const int tab = browser.getTab();
        press(XK_Tab);
        EXPECT_NE(browser.getTab(), tab) << "Tab did not switch the list";
#endif
        const int cursor = browser.getCursorRow();
        press(XK_Down);
        EXPECT_NE(browser.getCursorRow(), cursor) << "Down did not move the cursor";
        press(XK_Escape);
        EXPECT_FALSE(shown.isBrowserOpen()) << "Esc did not close the browser";
    }
};

TEST_F(BrowserFocus, FromTheMainMenu)
{
    ASSERT_NE(testsupport::HostDisplay::current(), nullptr);
    auto& shown = openOnScreen(1);
    auto& strip = shown.getContent().statusStrip;
    clickAt(onScreen(strip, ui::StatusStrip::menuArea().getCentre()));
    choose(zarvo::edition::single ? "Browse sounds" : "Browse kits and sounds");
    expectBrowserTakesKeys(shown);
}

TEST_F(BrowserFocus, FromTheChannelMenu)
{
    auto& shown = openOnScreen(1);
    auto& page = *shown.getContent().channelPages[0];
    clickAt(onScreen(page, page.nameArea().toFloat().getCentre()), 3);
    choose("Browse sounds...");
    expectBrowserTakesKeys(shown);
}

TEST_F(BrowserFocus, FromTheKitNameAndTheActionText)
{
    auto& shown = openOnScreen(1);
    auto& header = shown.getContent().header;
    clickAt(onScreen(header, header.nameArea().getCentre()));
    expectBrowserTakesKeys(shown);

    auto& browse = shown.getContent().channelPages[0]->browse;
    clickAt(onScreen(browse, browse.getLocalBounds().toFloat().getCentre()));
    expectBrowserTakesKeys(shown);
}

} // namespace
