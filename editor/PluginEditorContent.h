#pragma once

#include "editor/PluginEditor.h"
#include "ui/Browser.h"
#include "ui/ChannelPage.h"
#include "ui/Header.h"
#include "ui/KitPage.h"
#include "ui/LinkText.h"
#include "ui/StatusStrip.h"

#include <memory>
#include <vector>

// Everything visible, laid out at fixed rectangles of the 1440 x 900 design; the editor
// scales it as a whole. The pages sit under the status strip and the header; the browser,
// when open, covers the page area.
class PluginEditor::Content : public juce::Component {
public:
    static constexpr int statusHeight = 44;
    static constexpr int kitHeaderHeight = 92;
    static constexpr int channelHeaderHeight = 76;
    static constexpr int kitPageTop = 152;     // the page area below the kit page's header
    static constexpr int channelPageTop = 138; // and below a channel page's

    Content(ui::Context& context, ui::Actions& actions, ui::BrowserActions browserActions);

    // Bounds and visibility of every part for a page and the browser flag.
    void layoutPages(int page);
    // Refreshes what is visible (called by the editor's timer).
    void refresh();
    bool isBrowserOpen() const { return browserOpen; }
    void setBrowserOpen(bool open) { browserOpen = open; }

    void paint(juce::Graphics& g) override;

    ui::StatusStrip statusStrip;
    ui::Header header;
    std::unique_ptr<ui::KitPage> kitPage; // none in the Single edition
    std::vector<std::unique_ptr<ui::ChannelPage>> channelPages;
    ui::Browser browser;
    ui::LinkText linkText;

private:
    bool browserOpen = false;
};
