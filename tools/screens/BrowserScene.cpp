// The browser on each of its tabs, at its size on a channel page.
#include "Scene.h"
#include "ui/Browser.h"
#include "ui/Context.h"

namespace {

// Processor state is set before show() and the cursor moved after it. The Single edition ignores
// the tab.
juce::Image renderBrowser(screens::Setup& s, int tab)
{
    ui::Context context(s.processor, nullptr);
    ui::Browser browser(context, {});
    browser.setBounds(0, 0, 1440, 762);
#if ZARVO_SINGLE_EDITION
    juce::ignoreUnused(tab);
    s.processor.setChannelName(0, "Snare");
    browser.show();
#else
    // The position is set first so that it is already in place when the browser opens.
    s.processor.setPresetPosition({0, 3, false});
    browser.show(tab, 0);
#endif
    browser.moveCursor(2);
    return screens::snapshot(browser);
}

#if !ZARVO_SINGLE_EDITION
// Registered only in the full edition, the one whose show() takes a tab.
const screens::Registrar kits("browser-kits", [](screens::Setup& s) { return renderBrowser(s, ui::Browser::kitsTab); });
#endif
const screens::Registrar sounds("browser-sounds", [](screens::Setup& s) { return renderBrowser(s, ui::Browser::soundsTab); });

} // namespace
