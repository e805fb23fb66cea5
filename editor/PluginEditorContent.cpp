/*
 * Builds the editor's parts once, then only moves, shows, hides and refreshes them. The
 * constructor adds the children without placing them, so layoutPages has to run before anything
 * can be seen. It must run again after setBrowserOpen, which only stores the flag. The visibility
 * that layoutPages sets then decides which pages refresh updates.
 */
#include "editor/PluginEditorContent.h"

#include "editor/update/UpdateCheck.h"
#include "processor/Edition.h"

PluginEditor::Content::Content(ui::Context& editorContext, ui::Actions& editorActions,
                               ui::BrowserActions browser_)
    : statusStrip(editorContext, editorActions),
      header(editorContext, editorActions),
      browser(editorContext, std::move(browser_)),
      linkText(orvanebramwyn::UpdateCheck::siteUrl())
{
    // kitPage stays null in the Single edition, so its later uses test the pointer.
    if constexpr (!zarvo::edition::single)
        kitPage = std::make_unique<ui::KitPage>(editorContext, editorActions);
    for (int c = 0; c < zarvo::edition::playedChannels; ++c)
        channelPages.push_back(std::make_unique<ui::ChannelPage>(editorContext, editorActions, c));

    // The order of adding is the stacking order: the browser comes after the pages and so lies
    // above them.
    addAndMakeVisible(statusStrip);
    addAndMakeVisible(header);
    if (kitPage != nullptr)
        addAndMakeVisible(*kitPage);
    for (auto& channelPage : channelPages)
        addAndMakeVisible(*channelPage);
    addAndMakeVisible(browser);
    addAndMakeVisible(linkText);
    linkText.setMouseCursor(juce::MouseCursor::PointingHandCursor);

    setComponentID(ui::LookAndFeel::contentId);
    setSize(designWidth, designHeight);
}

// Page 0 is the kit page and page n shows channelPages[n - 1], so page 3 shows index 2. Without a
// kit page, page 0 gets the channel header and page top.
void PluginEditor::Content::layoutPages(int page)
{
    const bool kitShows = page == 0 && kitPage != nullptr;
    const int headerHeight = kitShows ? kitHeaderHeight : channelHeaderHeight;
    const int pageTop = kitShows ? kitPageTop : channelPageTop;
    const juce::Rectangle<int> pageArea(0, pageTop, designWidth, designHeight - pageTop);

    statusStrip.setBounds(0, 0, designWidth, statusHeight);
    // Set before setBounds, so a layout triggered by the new size already sees the new value.
    header.tall = kitShows;
    header.setBounds(0, statusHeight, designWidth, headerHeight);
    if (kitPage != nullptr) {
        kitPage->setBounds(pageArea);
        kitPage->setVisible(kitShows && !browserOpen);
    }
    for (size_t i = 0; i < channelPages.size(); ++i) {
        const bool shown = zarvo::edition::single || (!kitShows && page == static_cast<int>(i) + 1);
        channelPages[i]->setBounds(pageArea);
        channelPages[i]->setVisible(shown && !browserOpen);
    }
    browser.setBounds(pageArea);
    browser.setVisible(browserOpen);
    // This rectangle lies inside the page area, hence the call to toFront; false leaves the
    // keyboard focus where it is.
    linkText.setBounds(1292, 869, 120, 17);
    linkText.toFront(false);
    header.repaint();
    statusStrip.repaint();
}

void PluginEditor::Content::refresh()
{
    // Each part compares what it would show with what it showed and repaints only on change.
    statusStrip.refresh();
    header.refresh();
    if (kitPage != nullptr && kitPage->isVisible())
        kitPage->refresh();
    for (auto& channelPage : channelPages)
        if (channelPage->isVisible())
            channelPage->refresh();
}

void PluginEditor::Content::paint(juce::Graphics& g) { g.fillAll(ui::theme::colours()[0]); }
